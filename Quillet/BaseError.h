#pragma once

#include "Platform/Error.h"

#include <map>
#include <string>
#include <string_view>

namespace Quillet {

// The library's own error value: a description and optional details; the details, when there are any, are what
// the error tells.
namespace BaseError {
inline constexpr std::string_view domain = "Quillet.BaseError";
struct Details {
    std::string desc;
    std::map<std::string, std::string> info;
};
[[nodiscard]] Error make(std::string desc, std::map<std::string, std::string> info = {});
} // namespace BaseError

// Texts the library reports with.
namespace BaseErrorText {
inline constexpr const char* getTokenError = "get token error";
inline constexpr const char* noDomain = "The token or feedback domain is null/empty, please check it";
inline constexpr const char* fileSizeInvalid = "File Size Invalid";
} // namespace BaseErrorText

} // namespace Quillet
