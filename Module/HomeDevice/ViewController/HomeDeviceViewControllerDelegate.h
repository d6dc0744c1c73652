#pragma once

#include <memory>

class DeviceModel;

// What the device page asks of the tab controller that hosts it.
class HomeDeviceViewControllerDelegate {
public:
    virtual ~HomeDeviceViewControllerDelegate() = default;
    // Reload the device list (the page shows its spinner first).
    virtual void homeDeviceDidRequestRefresh() = 0;
    // The user chose a device in the page's chooser; the tab moves to it unless it already shows it.
    virtual void homeDeviceDidChoose(const std::shared_ptr<DeviceModel>& device) = 0;
    // Whether the home signalling connection is up.
    [[nodiscard]] virtual bool isSignalingConnected() const = 0;
};
