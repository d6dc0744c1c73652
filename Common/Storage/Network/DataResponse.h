#pragma once

#include "Common/Tools/JsonCodable.h"

#include <cstdint>
#include <string>
#include <tuple>

// The envelope with the operation's result in "data". The member must be present; null is accepted only when T
// itself admits nothing (a std::optional).
template <class T> struct DataResponse {
    std::int64_t code = 0;
    std::string message;
    T data{};

    static constexpr auto jsonFields() {
        return std::tuple{json::field("code", &DataResponse::code), json::field("msg", &DataResponse::message),
                          json::present("data", &DataResponse::data)};
    }
};
