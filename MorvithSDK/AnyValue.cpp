#include "MorvithSDK/AnyValue.h"

#include <charconv>
#include <cmath>

namespace Morvith {

std::string describeDouble(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Plain decimals between 1e-4 and 2^53, exponents outside: whole numbers keep every digit while they are exact.
    const bool exponent = magnitude != 0 && (magnitude < 1e-4 || magnitude >= 9007199254740992.0);
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                      exponent ? std::chars_format::scientific : std::chars_format::fixed);
    if (error != std::errc())
        return "nan";
    std::string text(buffer, end);
    if (!exponent && text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::string AnyValue::description() const {
    struct Describe {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(std::uint64_t number) const { return std::to_string(number); }
        std::string operator()(double number) const { return describeDouble(number); }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    };
    return std::visit(Describe{}, value_);
}

} // namespace Morvith
