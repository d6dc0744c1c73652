#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

namespace Morvith {

// A parameter value of an event as the caller gave it: a text, a whole number, a floating-point number or a
// Boolean. The upload carries every value as its textual description.
class AnyValue final {
public:
    AnyValue() : value_(std::string()) {}
    AnyValue(std::string text) : value_(std::move(text)) {}
    AnyValue(std::string_view text) : value_(std::string(text)) {}
    AnyValue(const char* text) : value_(std::string(text)) {}
    // A template, so that pointers never become Booleans.
    template <std::same_as<bool> B> AnyValue(B flag) : value_(static_cast<bool>(flag)) {}
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) AnyValue(I number) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                value_ = static_cast<std::uint64_t>(number);
                return;
            }
        }
        value_ = static_cast<std::int64_t>(number);
    }
    AnyValue(double number) : value_(number) {}
    AnyValue(float number) : value_(static_cast<double>(number)) {}

    // Texts unchanged, numbers in decimal, Booleans as true or false; a floating-point number in the shortest form
    // that reads back to the same value, always with a fraction or an exponent (3.0, 0.1, 1e+20).
    [[nodiscard]] std::string description() const;

    [[nodiscard]] const std::string* text() const { return std::get_if<std::string>(&value_); }
    [[nodiscard]] const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value_); }
    [[nodiscard]] const double* real() const { return std::get_if<double>(&value_); }
    [[nodiscard]] const bool* boolean() const { return std::get_if<bool>(&value_); }

    friend bool operator==(const AnyValue&, const AnyValue&) = default;

private:
    std::variant<std::string, std::int64_t, std::uint64_t, double, bool> value_;
};

// The description of a floating-point number, as AnyValue::description() writes it.
[[nodiscard]] std::string describeDouble(double value);

} // namespace Morvith
