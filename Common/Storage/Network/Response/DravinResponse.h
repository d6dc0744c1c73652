#pragma once

#include "Common/Tools/JsonCodable.h"

#include <optional>
#include <string>
#include <tuple>

// The token and address of an upload: of a log archive, or the token handed to the feedback library.
struct DravinResponse {
    std::string token;
    std::optional<std::string> requestUrl;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("token", &DravinResponse::token),
                          json::field("req_url", &DravinResponse::requestUrl)};
    }
};
