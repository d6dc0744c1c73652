#pragma once

#include <memory>
#include <string>
#include <vector>

class ApplicationItemModel;
class LaunchAppInfo;

// What the parts of the current device page ask of the page. The page implements it; the parts hold it weakly.
class NowDeviceCellDelegate {
public:
    virtual ~NowDeviceCellDelegate() = default;

    // Opens the device's control window, or brings the open one forward.
    virtual void joinRoom() = 0;
    virtual void showControlledWindow() = 0;
    virtual void showFileTransferWindow() = 0;
    virtual void wakeOnLanCurrentDevice() = 0;
    virtual void disconnectControlled(const std::string& client) = 0;
    virtual void disconnectAllControlled() = 0;
    virtual void quickLaunch(const LaunchAppInfo& app) = 0;
    virtual void showAddAppAlert() = 0;
    virtual void showAppManagePage(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps) = 0;
    virtual void closeWakeOnLanFail() = 0;
};
