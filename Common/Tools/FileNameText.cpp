/*
 * Checks file names for characters the device refuses and turns names into text fit for display.
 * The check works byte by byte, while displayName walks the name through decodeAt, one code point
 * at a time. refusedCharacters joins the two: it picks bytes with the check and renders each one
 * with displayName. There is no shared state, and names of any bytes are accepted, including ones
 * that are not UTF-8.
 */
#include "Common/Tools/FileNameText.h"

#include <cstdint>
#include <optional>

namespace {

// The code point that starts at `at` and its length in bytes; nothing for bytes that are not UTF-8 (overlong
// forms, surrogates and values past U+10FFFF included).
std::optional<std::pair<uint32_t, size_t>> decodeAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return std::pair<uint32_t, size_t>{lead, 1};
    size_t length = 0;
    uint32_t value = 0;
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which reads every continuation byte without a bounds check of its
    // own.
    if (at + length > text.size())
        return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    // least catches overlong forms: C0 AF decodes to 0x2F, which is below 0x80 and so is refused.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return std::pair<uint32_t, size_t>{value, length};
}

} // namespace

// Testing single bytes is sound for UTF-8, because every byte of a multi-byte character is 0x80 or
// above and matches nothing here. "/" passes, as it separates folders.
bool FileNameText::holdsCharacterDeviceRefuses(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        switch (c) {
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            break;
        }
    }
    return false;
}

std::string FileNameText::refusedCharacters(std::string_view name) {
    std::string seen;
    std::string shown;
    for (const char c : name) {
        // Refused characters are all ASCII, so a one-byte view is a whole character. seen keeps
        // the raw bytes, because shown holds escapes and cannot be searched for them: "a:b?c:"
        // gives ": ?".
        if (!holdsCharacterDeviceRefuses(std::string_view(&c, 1)) || seen.find(c) != std::string::npos)
            continue;
        seen += c;
        shown += (shown.empty() ? "" : " ") + displayName(std::string_view(&c, 1));
    }
    return shown;
}

std::string FileNameText::displayName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (size_t at = 0; at < name.size();) {
        const auto decoded = decodeAt(name, at);
        if (!decoded) {
            shown += "\xEF\xBF\xBD"; // U+FFFD
            // Skips one byte only, so valid text right after a broken sequence survives: E2 82 41
            // gives two U+FFFD and then "A".
            ++at;
            continue;
        }
        const uint32_t code = decoded->first;
        if (code == '\n') {
            shown += "\\n";
        } else if (code == '\t') {
            shown += "\\t";
        } else if (code < 0x20 || code == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            // The code is at most 0x7F here, so two digits are enough: 0x1B is shown as \x1B.
            shown += kHex[code >> 4];
            shown += kHex[code & 0xF];
        } else {
            shown.append(name.substr(at, decoded->second));
        }
        at += decoded->second;
    }
    return shown;
}
