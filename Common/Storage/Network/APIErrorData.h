#pragma once

#include "Common/Storage/Network/APIErrorDetail.h"
#include "Common/Tools/JsonCodable.h"

#include <tuple>
#include <vector>

// The "data" of a failed reply when it holds error details.
struct APIErrorData {
    std::vector<APIErrorDetail> detail;

    static constexpr auto jsonFields() { return std::tuple{json::field("detail", &APIErrorData::detail)}; }
};
