#pragma once

#include "Extension/String+Helpers.h"

#include <map>
#include <string>
#include <string_view>

// The request signature as the service checks it: HMAC-SHA256 over the method, the path and query exactly as
// sent, the "x-param-" headers sorted by lower-case name, and a UTF-8 body.
namespace DevServiceSignature {

// Headers by lower-case name; "x-param-sign" is left out of the text.
[[nodiscard]] std::string textToSign(std::string_view method, std::string_view rawPath, std::string_view rawQuery,
                                     const std::map<std::string, std::string>& headers, std::string_view body);
// 64 lower-case hexadecimal characters.
[[nodiscard]] std::string sign(std::string_view text, std::string_view key);
using ::isValidUTF8;

} // namespace DevServiceSignature
