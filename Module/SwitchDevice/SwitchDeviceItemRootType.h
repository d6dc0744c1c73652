#pragma once

#include <string>

// What a row of the device sidebar stands for.
enum class SwitchDeviceItemRootType {
    oneDevice,
    // The section header of the account's devices.
    remoteDevice,
    allDevice,
    assistance,
    cloudPc,
};

// The image asset of a kind; empty for a device.
[[nodiscard]] std::string switchDeviceItemIcon(SwitchDeviceItemRootType type);
// The localized title of a kind; empty for a device.
[[nodiscard]] std::string switchDeviceItemTitle(SwitchDeviceItemRootType type);
