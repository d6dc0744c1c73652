#include "Common/Clipboard/Tool/ClipboardTextConversion.h"

#include "Common/Log/Log.h"
#include "Proto/PbUtf8.h"

#include <array>
#include <cstdint>

namespace {

using Mac = ClipboardRichTextFormatMacSupportType;

// Code points of the bytes 0x80–0x9F; the rest of the page equals Latin-1.
constexpr std::array<uint16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Code points of text already known to be valid UTF-8.
template <class F> void forEachCodePoint(std::string_view utf8, F&& f) {
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = uint8_t(utf8[i]);
        uint32_t code = lead;
        size_t length = 1;
        if (lead >= 0xF0) {
            code = lead & 0x07;
            length = 4;
        } else if (lead >= 0xE0) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xC0) {
            code = lead & 0x1F;
            length = 2;
        }
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (uint8_t(utf8[i + k]) & 0x3F);
        f(code);
        i += length;
    }
}

void appendUtf16(std::string& out, uint16_t unit) {
    out += char(unit & 0xFF);
    out += char(unit >> 8);
}

} // namespace

std::optional<std::string> ClipboardTextConversion::utf8ToWindows1252(std::string_view utf8) {
    if (!PbUtf8::isValid(utf8))
        return std::nullopt;
    std::string out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](uint32_t code) {
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += char(code);
            return;
        }
        for (size_t k = 0; k < kHighControls.size(); ++k) {
            if (kHighControls[k] == code) {
                out += char(0x80 + k);
                return;
            }
        }
        out += '?';
    });
    return out;
}

std::string ClipboardTextConversion::windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = uint8_t(c);
        appendUtf8(out, byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte);
    }
    return out;
}

std::optional<std::string> ClipboardTextConversion::utf8ToUtf16le(std::string_view utf8) {
    if (!PbUtf8::isValid(utf8))
        return std::nullopt;
    std::string out;
    out.reserve(utf8.size() * 2);
    forEachCodePoint(utf8, [&](uint32_t code) {
        if (code < 0x10000) {
            appendUtf16(out, uint16_t(code));
        } else {
            code -= 0x10000;
            appendUtf16(out, uint16_t(0xD800 | (code >> 10)));
            appendUtf16(out, uint16_t(0xDC00 | (code & 0x3FF)));
        }
    });
    return out;
}

std::optional<std::string> ClipboardTextConversion::utf16leToUtf8(std::string_view utf16) {
    if (utf16.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(utf16.size());
    auto unitAt = [&](size_t i) { return uint16_t(uint8_t(utf16[i]) | (uint8_t(utf16[i + 1]) << 8)); };
    for (size_t i = 0; i < utf16.size(); i += 2) {
        const uint16_t unit = unitAt(i);
        if (unit >= 0xD800 && unit < 0xDC00) {
            if (i + 2 >= utf16.size())
                return std::nullopt;
            const uint16_t low = unitAt(i + 2);
            if (low < 0xDC00 || low >= 0xE000)
                return std::nullopt;
            appendUtf8(out, 0x10000 + ((uint32_t(unit - 0xD800) << 10) | uint32_t(low - 0xDC00)));
            i += 2;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            return std::nullopt;
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::optional<std::string> ClipboardTextConversion::convertTextToWindow(std::string_view data, Mac type) {
    std::optional<std::string> out;
    switch (type) {
    case Mac::PlainText:
        out = utf8ToWindows1252(data);
        if (out)
            out->push_back('\0');
        break;
    case Mac::Utf8PlainText:
        out = utf8ToUtf16le(data);
        if (out)
            out->append(2, '\0');
        break;
    case Mac::Utf16PlainText:
        out = std::string(data);
        out->append(2, '\0');
        break;
    default:
        break;
    }
    if (!out)
        Log::verbose("粘贴板-文本转换-本端转对端失败-macType:" + std::string(rawValue(type)));
    return out;
}

std::optional<std::string> ClipboardTextConversion::convertTextToMac(std::string_view data,
                                                                     ClipboardFormatKind windowsType, Mac macType) {
    std::optional<std::string> out;
    if (windowsType == ClipboardFormatKind::text8) {
        while (!data.empty() && data.back() == '\0')
            data.remove_suffix(1);
        out = windows1252ToUtf8(data);
    } else if (windowsType == ClipboardFormatKind::unicodeText) {
        while (data.size() >= 2 && data[data.size() - 1] == '\0' && data[data.size() - 2] == '\0')
            data.remove_suffix(2);
        if (macType == Mac::Utf16PlainText)
            out = std::string(data);
        else if (macType == Mac::Utf8PlainText)
            out = utf16leToUtf8(data);
    }
    if (!out)
        Log::verbose("粘贴板-文本转换-对端转本端失败-macType:" + std::string(rawValue(macType)));
    return out;
}
