#pragma once

#include <memory>

class DeviceModel;

// Told which device the user chose on the main-device chooser.
class ChooseDeviceDelegate {
public:
    virtual ~ChooseDeviceDelegate() = default;
    virtual void didChooseDevice(const std::shared_ptr<DeviceModel>& device) = 0;
};
