#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceUserAction.h"

#include <cstdint>
#include <memory>

// The device as the card shows it. Replaced whole on every change of the shown device; the views only read it.
class HomeDeviceInfoViewModel final {
public:
    HomeDeviceInfoViewModel(std::shared_ptr<DeviceModel> device, std::weak_ptr<HomeDeviceViewDelegate> delegate)
        : deviceInfo(std::move(device)), delegate(std::move(delegate)) {}

    std::shared_ptr<DeviceModel> deviceInfo;
    // Devices in the last list; 0 until one arrived.
    std::int64_t totalDevice = 0;
    // The placeholder of a page that has no device yet.
    bool isLocalData = false;
    std::weak_ptr<HomeDeviceViewDelegate> delegate;

    // Sends the action to the delegate, when there still is one.
    void send(HomeDeviceUserAction action) const {
        if (auto receiver = delegate.lock())
            receiver->homeDeviceUserDidClick(action);
    }
};
