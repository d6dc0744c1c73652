#pragma once

#include "Common/Tools/JsonCodable.h"

#include <string>
#include <tuple>
#include <vector>

// One entry of the error details a failed reply may carry: where ("loc") and what went wrong.
struct APIErrorDetail {
    std::vector<std::string> loc;
    std::string msg;
    std::string type;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("loc", &APIErrorDetail::loc), json::field("msg", &APIErrorDetail::msg),
                          json::field("type", &APIErrorDetail::type)};
    }
};
