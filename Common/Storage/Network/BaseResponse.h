#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <string>
#include <tuple>

// The envelope every reply of the service comes in: "code" 0 is success, "msg" the service's message.
struct BaseResponse {
    std::int64_t code = 0;
    std::string message;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("code", &BaseResponse::code), json::field("msg", &BaseResponse::message)};
    }
};
