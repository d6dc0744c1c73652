#pragma once

#include <string_view>

// Strict UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing above U+10FFFF.
class PbUtf8 final {
public:
    [[nodiscard]] static bool isValid(std::string_view bytes);
    // The longest prefix of at most maxBytes bytes that does not split a character of valid UTF-8 text.
    [[nodiscard]] static std::string_view prefix(std::string_view text, std::size_t maxBytes);
};
