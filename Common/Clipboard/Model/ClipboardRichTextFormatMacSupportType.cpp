#include "Common/Clipboard/Model/ClipboardRichTextFormatMacSupportType.h"

#include "Platform/Pasteboard.h"

#include <array>
#include <utility>

namespace {

using Type = ClipboardRichTextFormatMacSupportType;

constexpr std::array<std::pair<Type, std::string_view>, 7> kRawValues{{
    {Type::unknown, "unknown"},
    {Type::Tiff, PasteboardType::tiff},
    {Type::Html, PasteboardType::html},
    {Type::PlainText, PasteboardType::plainText},
    {Type::Utf8PlainText, PasteboardType::utf8PlainText},
    {Type::Utf16PlainText, PasteboardType::utf16PlainText},
    {Type::FileUrl, PasteboardType::fileUrl},
}};

} // namespace

std::string_view rawValue(ClipboardRichTextFormatMacSupportType type) {
    for (const auto& [candidate, raw] : kRawValues) {
        if (candidate == type)
            return raw;
    }
    return "unknown";
}

std::optional<ClipboardRichTextFormatMacSupportType> macSupportType(std::string_view raw) {
    for (const auto& [type, candidate] : kRawValues) {
        if (candidate == raw)
            return type;
    }
    return std::nullopt;
}
