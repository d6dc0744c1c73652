#pragma once

#include "Dravin/HTTPMethod.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Dravin {

// Header names compare without regard to case, as HTTP has them: setting "authorization" replaces "Authorization".
struct HeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};
using HeaderFields = std::map<std::string, std::string, HeaderNameLess>;

// The request an upload was prepared with. The payload travels beside it (Uploadable), so `body` stays empty for
// uploads and error messages never quote the uploaded bytes.
struct DravinURLRequest {
    std::string url;
    HTTPMethod method = HTTPMethod::post;
    HeaderFields headers;
    std::optional<std::string> body;
    double timeout = 60.0;
    bool shouldUsePipelining = false;
};

// The status and header fields of an HTTP reply.
struct DravinHTTPResponse {
    int statusCode = 0;
    HeaderFields headers;
};

} // namespace Dravin
