#pragma once

#include "Module/Login/National/View/Login/PhoneNumberFormatter.h"

#include <cstddef>
#include <string>
#include <string_view>

// The formatter of a device-code or access-password field: digits only, at most `maxLength` of them, regrouped in
// threes while they are typed.
class RemoteHelpInputNumberFormatter final : public PhoneNumberFormatter {
public:
    explicit RemoteHelpInputNumberFormatter(std::size_t maxLength, QObject* parent = nullptr);

    [[nodiscard]] std::size_t maxLength() const { return maxLength_; }
    [[nodiscard]] static std::string format(std::string_view text);

private:
    std::size_t maxLength_;
};
