#pragma once

#include <memory>

class DeviceManageViewModel;
class DeviceModel;

// What the list, its rows, the detail panel and the action bar ask of the page.
class DeviceManageProtocol {
public:
    virtual ~DeviceManageProtocol() = default;

    // Holds the selected device and the ids of the devices in a control session.
    [[nodiscard]] virtual std::shared_ptr<DeviceManageViewModel> deviceManageViewModel() = 0;
    virtual void selectDevice(const std::shared_ptr<DeviceModel>& device) = 0;
    virtual void editDeviceName() = 0;
    virtual void deleteDevice(const std::shared_ptr<DeviceModel>& device) = 0;
    // The list's info button: the introduction in place of the details.
    virtual void showIntroduction() = 0;
    // The list's reload button.
    virtual void reloadDeviceList() = 0;
};
