#pragma once

#include "Common/Tools/JsonCodable.h"

#include <string>
#include <tuple>

// The registration of this Mac. The status is plain text here.
struct DeviceInitResponse {
    std::string deviceID;
    std::string alias;
    std::string status;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("device_id", &DeviceInitResponse::deviceID),
                          json::field("alias", &DeviceInitResponse::alias),
                          json::field("status", &DeviceInitResponse::status)};
    }
};
