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

// A point in the page with the origin at the bottom left, y growing upwards.
struct NowDeviceMenuPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const NowDeviceMenuPoint&, const NowDeviceMenuPoint&) = default;
};

class NowDeviceMenuRules final {
public:
    NowDeviceMenuRules() = delete;

    [[nodiscard]] static NowDeviceMenuItems items(DeviceLocalStatus status, bool canWakeOnLan, bool canDelete);
    // The item is known by its title; equal titles go to the first match in the order restart, rename, remove,
    // wake-on-LAN.
    [[nodiscard]] static NowDeviceMenuAction action(const std::string& title);
    // Where the More menu's top-left corner goes for the card whose frame origin (its bottom-left corner) lies at
    // the given height in the page: a fixed x, right under the card.
    [[nodiscard]] static constexpr NowDeviceMenuPoint moreMenuLocation(double cardOriginY) {
        return {kMoreMenuX, cardOriginY};
    }
    static constexpr double kMoreMenuX = 416;
};
