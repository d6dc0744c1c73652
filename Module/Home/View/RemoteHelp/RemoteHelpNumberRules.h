#pragma once

#include "Module/Login/National/View/Login/PhoneNumberRules.h"

#include <cstddef>
#include <string>
#include <string_view>

// What a device-code or access-password field lets through: digits only, fewer than 12 and at most `maxLength`
// of them (0: no limit), regrouped in threes as they are typed. The field always shows the replacement.
class RemoteHelpNumberRules final : public PhoneNumberRules {
public:
    explicit RemoteHelpNumberRules(std::size_t maxLength) : maxLength_(maxLength) {}

    [[nodiscard]] std::size_t maxLength() const { return maxLength_; }

    [[nodiscard]] Answer isPartialStringValid(std::string_view proposed) const override;
    // The regrouping of an edited text.
    [[nodiscard]] std::string groupedPhoneNumber(std::string_view text) const override { return format(text); }
    [[nodiscard]] static std::string format(std::string_view text);
    // The text as the service wants it: every blank removed.
    [[nodiscard]] static std::string withoutBlanks(std::string_view text);

private:
    std::size_t maxLength_ = 0;
};
