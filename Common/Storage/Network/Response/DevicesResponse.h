#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Storage/Network/Response/ShareDeviceModel.h"
#include "Common/Tools/JsonCodable.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

// The device list: this Mac, the account's own devices and those others share with it.
struct DevicesResponse {
    std::optional<std::shared_ptr<DeviceModel>> currentDevice;
    std::vector<std::shared_ptr<DeviceModel>> bindedDevices;
    std::vector<ShareDeviceModel> othersSharedDevices;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("current_device", &DevicesResponse::currentDevice),
                          json::field("my_binded_devices", &DevicesResponse::bindedDevices),
                          json::field("others_shared_devices", &DevicesResponse::othersSharedDevices)};
    }
};
