#pragma once

#include "Platform/Error.h"

#include <string_view>

// Failures of the HTTP client: no complete reply arrived.
namespace HTTPClientError {
inline constexpr std::string_view domain = "HTTPClientError";
enum Code : int {
    timedOut = 1,
    cannotConnect = 2,
    secureConnectionFailed = 3,
    cancelled = 4,
    responseTooLarge = 5,
    badURL = 6,
    networkConnectionLost = 7,
    failed = 8,
    // A download answered with a status outside 2xx.
    badServerResponse = 9,
    // A download could not be written to its file.
    cannotWriteFile = 10,
};
// The detail, when given, is the transport's own wording and is appended to the description.
[[nodiscard]] Error make(Code code, std::string_view detail = {});
// The failure a libcurl result code stands for.
[[nodiscard]] Code fromCurl(int curlCode);
} // namespace HTTPClientError
