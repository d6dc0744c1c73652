#pragma once

#include "Common/Storage/Network/Response/ApplicationItemModel.h"
#include "Module/ControlDevice/Model/LaunchAppInfo.h"

#include <memory>
#include <string>
#include <vector>

// What the parts of the current device page ask of the page. The parts hold it weakly: the page outlives them.
class NowDeviceCellDelegate {
public:
    virtual ~NowDeviceCellDelegate() = default;

    virtual void joinRoom() = 0;
    virtual void showControlledWindow() = 0;
    virtual void showFileTransferWindow() = 0;
    virtual void wakeOnLanCurrentDevice() = 0;
    // The controller's client id.
    virtual void disconnectControlled(const std::string& client) = 0;
    virtual void disconnectAllControlled() = 0;
    virtual void quickLaunch(const LaunchAppInfo& info) = 0;
    virtual void showAddAppAlert() = 0;
    virtual void showAppManagePage(const std::vector<std::shared_ptr<ApplicationItemModel>>& apps) = 0;
    virtual void closeWakeOnLanFail() = 0;
};
