#include "Extension/HexColor.h"

#include <cstdint>
#include <string>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimmedUpper(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return result;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads like a scanner: white space skipped, an optional "0X" skipped, then the leading hexadecimal digits.
std::uint64_t scanHex(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'X' || text[1] == 'x') && hexDigit(text[2]) >= 0) {
        text.remove_prefix(2);
    }
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            break;
        }
        value = value * 16 + std::uint64_t(digit);
    }
    return value;
}

double component(std::uint64_t value) {
    return double(value & 0xFF) / 255.0;
}

} // namespace

RgbaColor parseHexColor(std::string_view text) {
    std::string hex = trimmedUpper(text);
    if (hex.size() <= 5) {
        return {};
    }
    if (hex.starts_with("0X")) {
        hex.erase(0, 2);
    }
    if (hex.starts_with('#')) {
        hex.erase(0, 1);
    }
    if (hex.size() != 6) {
        return {};
    }
    const std::string_view digits(hex);
    return {component(scanHex(digits.substr(0, 2))), component(scanHex(digits.substr(2, 2))),
            component(scanHex(digits.substr(4, 2))), 1.0};
}

RgbaColor parseHexColorWithAlpha(std::string_view text) {
    std::string hex = trimmedUpper(text);
    if (hex.starts_with('#')) {
        hex.erase(0, 1);
    }
    const std::uint64_t value = scanHex(hex);
    if (hex.size() == 6) {
        return {component(value >> 16), component(value >> 8), component(value), 1.0};
    }
    if (hex.size() == 8) {
        return {component(value >> 24), component(value >> 16), component(value >> 8), component(value)};
    }
    return {0, 0, 0, 1.0};
}
