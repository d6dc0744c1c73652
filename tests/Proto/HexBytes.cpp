#include "HexBytes.h"

#include <cstdio>
#include <stdexcept>

std::string hexBytes(std::string_view hex) {
    std::string out;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        throw std::invalid_argument("not a hex digit");
    };
    for (std::size_t i = 0; i < hex.size();) {
        const char c = hex[i];
        if (c == ' ') {
            ++i;
        } else if (c == '"') {
            const std::size_t close = hex.find('"', i + 1);
            out.append(hex.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            out.push_back(static_cast<char>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
            i += 2;
        }
    }
    return out;
}

std::string toHex(std::string_view bytes) {
    std::string out;
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", c);
        if (!out.empty()) {
            out.push_back(' ');
        }
        out += buffer;
    }
    return out;
}
