#pragma once

#include "Common/Tools/JsonDecoder.h"
#include "Common/Tools/JsonNode.h"
#include "Common/Tools/JsonWriter.h"
#include "Platform/Result.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Any JSON value, for texts whose shape is not a record (a reply body read loosely, a dictionary of anything).
// Numbers keep whether they were whole: 5 is an integer, 5.5 and numbers beyond 64 bits are reals.
class JsonValue final {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;

    JsonValue() = default;
    // Out of line: gcc 12 mistakes the inlined move of this nested variant for a read of uninitialised memory.
    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : value_(value) {}
    JsonValue(std::int64_t value) : value_(value) {}
    JsonValue(int value) : value_(static_cast<std::int64_t>(value)) {}
    JsonValue(double value) : value_(value) {}
    JsonValue(std::string value) : value_(std::move(value)) {}
    JsonValue(const char* value) : value_(std::string(value)) {}
    JsonValue(Array value) : value_(std::move(value)) {}
    JsonValue(Object value) : value_(std::move(value)) {}

    [[nodiscard]] static Result<JsonValue> parse(std::string_view text);
    [[nodiscard]] static JsonValue from(json::Node node);
    void write(json::Writer& writer) const;

    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::nullptr_t>(value_); }
    [[nodiscard]] const bool* boolean() const { return std::get_if<bool>(&value_); }
    [[nodiscard]] const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value_); }
    [[nodiscard]] const double* real() const { return std::get_if<double>(&value_); }
    [[nodiscard]] const std::string* string() const { return std::get_if<std::string>(&value_); }
    [[nodiscard]] const Array* array() const { return std::get_if<Array>(&value_); }
    [[nodiscard]] const Object* object() const { return std::get_if<Object>(&value_); }
    // A member of an object; null when this is not an object or has no such member.
    [[nodiscard]] const JsonValue* member(std::string_view name) const;

    friend bool operator==(const JsonValue& a, const JsonValue& b) { return a.value_ == b.value_; }

private:
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> value_;
};

namespace json {
template <class T> struct Codec;

// Any value decodes; nothing fails but a text that is not JSON.
template <> struct Codec<JsonValue> {
    static bool decode(Node node, JsonValue& out, Decoder&) {
        out = JsonValue::from(node);
        return true;
    }
    static void encode(Writer& writer, const JsonValue& value) { value.write(writer); }
};
} // namespace json

// The JSON object the text holds. Any other top-level value gives nothing quietly; text that is not JSON gives
// nothing and prints the parse error to standard output.
[[nodiscard]] std::optional<JsonValue::Object> toDictionary(std::string_view text);
