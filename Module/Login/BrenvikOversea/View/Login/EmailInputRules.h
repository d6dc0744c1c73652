#pragma once

#include <string_view>

// The e-mail field's rules: what may be typed, and what counts as an address when a code is asked for.
class EmailInputRules final {
public:
    static constexpr size_t kMaxLength = 64;

    EmailInputRules() = delete;

    // At most 64 characters, each an ASCII letter, a digit, "_", "@", "." or "-".
    [[nodiscard]] static bool isPartialStringValid(std::string_view proposed);
    // A letter or digit first, then letters, digits, "_", "-" or "."; one "@"; a domain of the same characters;
    // a "." and two or more letters at the end.
    [[nodiscard]] static bool isValidEmail(std::string_view text);
};
