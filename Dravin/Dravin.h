#pragma once

#include "Dravin/DravinConfig.h"
#include "Extension/String+Helpers.h"
#include "Platform/Error.h"

#include <optional>
#include <string>
#include <string_view>

// The upload library: one file or block of bytes POSTed to the file store with a token, retried once after a
// transport failure, and reported to a delegate as a decoded reply body or a typed error.
namespace Dravin {

namespace DravinConfigError {
inline constexpr std::string_view domain = "Dravin.DravinConfigError";
enum Code : int { emptyProjectName = 1 };
[[nodiscard]] Error make(Code code);
} // namespace DravinConfigError

// Writes the three values into DravinConfig::shared(); an empty project name changes nothing and is refused.
[[nodiscard]] std::optional<Error> setup(const std::string& projectName, Environment environment,
                                         FileAccessType accessType);

// Standard Base64 read as UTF-8 text; nothing when the text has any character outside the alphabet (line breaks
// included) or the bytes are not UTF-8.
[[nodiscard]] std::optional<std::string> base64Decoded(std::string_view text);
// The UTF-8 bytes in standard Base64, on one line.
[[nodiscard]] std::string base64Encoded(std::string_view text);

} // namespace Dravin

namespace Dravin {
using ::isValidUTF8;
} // namespace Dravin
