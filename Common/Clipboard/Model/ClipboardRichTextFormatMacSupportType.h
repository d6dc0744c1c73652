#pragma once

#include <optional>
#include <string_view>

// The pasteboard types the clipboard exchange handles; the raw value is the pasteboard type name.
enum class ClipboardRichTextFormatMacSupportType {
    unknown,
    Tiff,
    Html,
    PlainText,
    Utf8PlainText,
    Utf16PlainText,
    FileUrl
};

[[nodiscard]] std::string_view rawValue(ClipboardRichTextFormatMacSupportType type);
// Exact, case-sensitive; text that is no raw value gives nothing (unlike "unknown", which gives `unknown`).
[[nodiscard]] std::optional<ClipboardRichTextFormatMacSupportType> macSupportType(std::string_view raw);
