#pragma once

#include "Common/Storage/Network/Response/DeviceStatus.h"
#include "Common/Tools/JsonCodable.h"

#include <string>
#include <tuple>

// A device another user shares with the account. A status the client cannot read counts as disconnected.
struct ShareDeviceModel {
    std::string shareID;
    std::string name;
    Default<DeviceStatus> status;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("share_id", &ShareDeviceModel::shareID),
                          json::field("device_name", &ShareDeviceModel::name),
                          json::field("status", &ShareDeviceModel::status)};
    }
};
