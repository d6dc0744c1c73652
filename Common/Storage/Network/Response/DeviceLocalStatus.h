#pragma once

#include <string_view>

// The client's own view of a device.
enum class DeviceLocalStatus {
    online = 1,
    offline = 2,
    beConnect = 3,
    hasConnectByLocal = 4,
    hasConnectByOther = 5,
};

// The word usage events carry for a device's state; the misspelt "offlline" is what the reports are read with.
[[nodiscard]] constexpr std::string_view analyticsStatusWord(DeviceLocalStatus status) {
    switch (status) {
    case DeviceLocalStatus::online:
        return "online";
    case DeviceLocalStatus::offline:
        return "offlline";
    default:
        return "busy";
    }
}
