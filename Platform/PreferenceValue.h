#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One value of the preferences store. The kinds stay distinct: an integer 1, a real 1.0, the text "1" and true are
// four different values, and bytes are never taken for text.
class PreferenceValue final {
public:
    using Data = std::vector<std::uint8_t>;
    using Array = std::vector<PreferenceValue>;
    using Dictionary = std::map<std::string, PreferenceValue, std::less<>>;

    enum class Kind { data, boolean, integer, real, text, array, dictionary };

    PreferenceValue() : value_(std::string()) {}
    PreferenceValue(Data data) : value_(std::move(data)) {}
    // A template so that pointers and other scalars never turn into a Boolean by accident.
    template <std::same_as<bool> B> PreferenceValue(B flag) : value_(static_cast<bool>(flag)) {}
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) PreferenceValue(I number)
        : value_(static_cast<std::int64_t>(number)) {}
    PreferenceValue(double number) : value_(number) {}
    PreferenceValue(std::string text) : value_(std::move(text)) {}
    PreferenceValue(std::string_view text) : value_(std::string(text)) {}
    PreferenceValue(const char* text) : value_(std::string(text)) {}
    PreferenceValue(Array array) : value_(std::move(array)) {}
    PreferenceValue(Dictionary dictionary) : value_(std::move(dictionary)) {}

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(value_.index()); }

    // Each gives the value when it is of that kind, else null.
    [[nodiscard]] const Data* data() const { return std::get_if<Data>(&value_); }
    [[nodiscard]] const bool* boolean() const { return std::get_if<bool>(&value_); }
    [[nodiscard]] const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value_); }
    [[nodiscard]] const double* real() const { return std::get_if<double>(&value_); }
    [[nodiscard]] const std::string* text() const { return std::get_if<std::string>(&value_); }
    [[nodiscard]] const Array* array() const { return std::get_if<Array>(&value_); }
    [[nodiscard]] const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }

    friend bool operator==(const PreferenceValue& a, const PreferenceValue& b) { return a.value_ == b.value_; }

private:
    // Order matches Kind.
    std::variant<Data, bool, std::int64_t, double, std::string, Array, Dictionary> value_;
};
