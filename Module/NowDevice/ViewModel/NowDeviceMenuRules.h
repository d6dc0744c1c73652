#pragma once

#include "Common/Storage/Network/Response/DeviceLocalStatus.h"

#include <string>

// Which items the device page's More menu shows, in its order wake-on-LAN, restart, rename, remove.
struct NowDeviceMenuItems {
    bool wakeOnLan = false;
    bool restart = true;
    bool rename = true;
    bool remove = true;
    // A device in use cannot be removed: the item stays, disabled, with the disabled image.
    bool removeEnabled = false;
    std::string removeImage;
    friend bool operator==(const NowDeviceMenuItems&, const NowDeviceMenuItems&) = default;
};

enum class NowDeviceMenuAction { none, restart, rename, remove, offlineBootGuide };

class NowDeviceMenuRules final {
public:
    NowDeviceMenuRules() = delete;

    [[nodiscard]] static NowDeviceMenuItems items(DeviceLocalStatus status, bool canWakeOnLan, bool canDelete);
    // The item is known by its title; equal titles go to the first match in the order restart, rename, remove,
    // wake-on-LAN.
    [[nodiscard]] static NowDeviceMenuAction action(const std::string& title);
};
