#pragma once

#include <cstdint>
#include <optional>

// What the device card and its application shortcuts ask of the page, by raw value.
enum class HomeDeviceUserAction : std::int32_t {
    moreInfo = 0,
    chooseDevice = 1,
    allGame = 2,
    gotoDestop = 3,
    startApp = 4,
    showApp = 5,
    endApp = 6,
    onPin = 7,
    unPin = 8,
    refresh = 9,
    deviceDetail = 10,
    restartDevice = 11,
    deviceEdit = 12,
    hasConnectByOtherAction = 13,
    showControlWindow = 14,
    closeConnectByOther = 15,
    closeConnectByOtherAndOpenApp = 16,
    fileTransfer = 17,
};

[[nodiscard]] constexpr std::optional<HomeDeviceUserAction> homeDeviceUserAction(std::int64_t raw) {
    if (raw < 0 || raw > 17)
        return std::nullopt;
    return static_cast<HomeDeviceUserAction>(raw);
}

// The card's receiver of its actions: the page's model.
class HomeDeviceViewDelegate {
public:
    virtual ~HomeDeviceViewDelegate() = default;
    virtual void homeDeviceUserDidClick(HomeDeviceUserAction action) = 0;
};
