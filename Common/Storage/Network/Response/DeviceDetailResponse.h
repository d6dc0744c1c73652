#pragma once

#include "Common/Tools/JsonCodable.h"

#include <string>
#include <tuple>
#include <vector>

// The detail table of one device: rows of cell texts, in the service's order.
struct DeviceDetailResponse {
    std::string alias;
    std::vector<std::vector<std::string>> details;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("alias", &DeviceDetailResponse::alias),
                          json::field("details", &DeviceDetailResponse::details)};
    }
};
