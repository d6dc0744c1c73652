#pragma once

// The More menu's requests to the device page.
class NowDeviceMenuDelegate {
public:
    virtual ~NowDeviceMenuDelegate() = default;
    virtual void restartDevice() = 0;
    virtual void renameDevice() = 0;
    virtual void removeDevice() = 0;
    virtual void showOfflineBootGuide() = 0;
};
