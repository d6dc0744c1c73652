#pragma once

#include "Common/Tools/Default.h"
#include "Extension/RawEnum.h"

#include <array>

// Whether the service sees the device.
enum class DeviceStatus { disconnected, connected };

template <> struct RawValues<DeviceStatus> {
    static constexpr auto cases = std::to_array<RawCase<DeviceStatus>>(
        {{DeviceStatus::disconnected, "DISCONNECTED"}, {DeviceStatus::connected, "CONNECTED"}});
};

template <> struct DefaultValue<DeviceStatus> {
    static constexpr DeviceStatus defaultValue = DeviceStatus::disconnected;
};
