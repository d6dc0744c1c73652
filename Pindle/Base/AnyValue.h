#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace json {
class Writer;
}

namespace Pindle {

// A value that writes its own JSON form.
class SelfEncoding {
public:
    virtual ~SelfEncoding() = default;
    virtual void encode(json::Writer& writer) const = 0;
};

// A value the library knows only by its textual description.
struct Described {
    std::string text;
    friend bool operator==(const Described&, const Described&) = default;
};

// An event parameter of any kind. Maps and lists nest; numbers, Booleans and texts are JSON values; a
// self-encoding value writes its own form; anything else travels as its description.
class AnyValue final {
public:
    using Map = std::map<std::string, AnyValue>;
    using List = std::vector<AnyValue>;

    AnyValue() : value_(std::string()) {}
    AnyValue(Map map) : value_(std::move(map)) {}
    AnyValue(List list) : value_(std::move(list)) {}
    AnyValue(std::string text) : value_(std::move(text)) {}
    AnyValue(std::string_view text) : value_(std::string(text)) {}
    AnyValue(const char* text) : value_(std::string(text)) {}
    template <std::same_as<bool> B> AnyValue(B flag) : value_(static_cast<bool>(flag)) {}
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) AnyValue(I number) {
        if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                value_ = Described{std::to_string(number)};
                return;
            }
        }
        value_ = static_cast<std::int64_t>(number);
    }
    AnyValue(double number) : value_(number) {}
    AnyValue(std::shared_ptr<const SelfEncoding> value) : value_(std::move(value)) {}
    AnyValue(Described value) : value_(std::move(value)) {}

    [[nodiscard]] const Map* map() const { return std::get_if<Map>(&value_); }
    [[nodiscard]] const List* list() const { return std::get_if<List>(&value_); }
    [[nodiscard]] const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value_); }
    [[nodiscard]] const double* real() const { return std::get_if<double>(&value_); }
    [[nodiscard]] const bool* boolean() const { return std::get_if<bool>(&value_); }
    [[nodiscard]] const std::string* text() const { return std::get_if<std::string>(&value_); }

    // Writes the value by the rules above; a number that is not finite spoils the writer.
    void encode(json::Writer& writer) const;

    friend bool operator==(const AnyValue& a, const AnyValue& b) { return a.value_ == b.value_; }

private:
    std::variant<Map, List, std::int64_t, double, bool, std::string, std::shared_ptr<const SelfEncoding>, Described>
        value_;
};

} // namespace Pindle
