#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Tools/JsonCodable.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

// The account's devices grouped by kind.
struct MyDeviceListResponse {
    std::string currentDeviceId;
    std::vector<std::shared_ptr<DeviceModel>> mobileDevices;
    std::vector<std::shared_ptr<DeviceModel>> desktopDevices;
    std::vector<std::shared_ptr<DeviceModel>> tvDevices;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("current_device_id", &MyDeviceListResponse::currentDeviceId),
                          json::field("mobile_devices", &MyDeviceListResponse::mobileDevices),
                          json::field("desktop_devices", &MyDeviceListResponse::desktopDevices),
                          json::field("tv_devices", &MyDeviceListResponse::tvDevices)};
    }
};
