#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the phone field lets through while it is typed: at most 11 characters besides blanks, all digits apart from
// an optional leading sign, grouped 3-4-4 with blanks. The field shows the replacement, never the proposal itself.
class PhoneNumberRules {
public:
    struct Answer {
        bool valid = false;
        // The text the field shows instead; nothing keeps the previous text.
        std::optional<std::string> replacement;
    };

    static constexpr size_t kMaxDigits = 11;

    virtual ~PhoneNumberRules() = default;

    [[nodiscard]] virtual Answer isPartialStringValid(std::string_view proposed) const;
    // The grouping of an edited text; a field with its own limits overrides it.
    [[nodiscard]] virtual std::string groupedPhoneNumber(std::string_view text) const;

    // Digits with an optional leading plus or minus, read as one whole integer.
    [[nodiscard]] static bool readsAsInteger(std::string_view text);
};
