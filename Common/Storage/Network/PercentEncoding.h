#pragma once

#include "Common/Tools/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>

// Percent-encoding of URL parts: everything but the RFC 3986 unreserved characters (letters, digits, "-", ".",
// "_", "~") is written as "%" and two upper-case hexadecimal digits of each UTF-8 byte.
namespace PercentEncoding {

[[nodiscard]] std::string encode(std::string_view text);
// The bytes behind "%" escapes, "+" read as a blank when asked (form and query texts); nothing for a broken escape.
[[nodiscard]] std::optional<std::string> decode(std::string_view text, bool plusIsSpace);
// The standard form of a query: keys in ascending order, "key=value" pairs joined by "&", both sides encoded.
// Texts are written as they are, numbers and flags in their JSON form.
[[nodiscard]] std::string query(const JsonValue::Object& parameters);

} // namespace PercentEncoding
