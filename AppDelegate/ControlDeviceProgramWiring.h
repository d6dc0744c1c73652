#pragma once

#include <memory>

class AppDelegate;
class DeviceModel;

// The control window's place in the running program: the home window's device page opens sessions with it.
class ControlDeviceProgramWiring final {
public:
    ControlDeviceProgramWiring() = delete;

    static void connect(const std::shared_ptr<AppDelegate>& delegate);
    // A window already open for the device comes to the front; otherwise a new session starts.
    static void openControlWindow(const std::shared_ptr<AppDelegate>& delegate,
                                  const std::shared_ptr<DeviceModel>& device);
    // The paste-progress windows of files copied on a device, owned by the delegate's list.
    static void installPasteWindows(const std::shared_ptr<AppDelegate>& delegate);
};
