#include "Common/Tools/JsonKeptBytes.h"

#include <cstdint>

namespace json::keptBytes {

namespace {

constexpr char32_t kFirstKept = 0x10FF80;

// The length of the valid UTF-8 sequence at `at`, and its code point; 0 when none starts there.
std::size_t sequenceAt(std::string_view text, std::size_t at, char32_t& point) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    if (point < min || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

void appendKept(std::string& out, std::uint8_t byte) {
    const char32_t point = kFirstKept + (byte - 0x80);
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
}

} // namespace

std::string encoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const std::size_t length = sequenceAt(text, at, point);
        if (length != 0 && point < kFirstKept) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        // A byte that starts no valid sequence, or one of a code point the mapping itself uses.
        const std::size_t bytes = length == 0 ? 1 : length;
        for (std::size_t i = 0; i < bytes; ++i)
            appendKept(out, static_cast<std::uint8_t>(text[at + i]));
        at += bytes;
    }
    return out;
}

std::string decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const std::size_t length = sequenceAt(text, at, point);
        if (length == 4 && point >= kFirstKept) {
            out += static_cast<char>(0x80 + (point - kFirstKept));
            at += length;
            continue;
        }
        const std::size_t bytes = length == 0 ? 1 : length;
        out.append(text.substr(at, bytes));
        at += bytes;
    }
    return out;
}

} // namespace json::keptBytes
