#pragma once

#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"

#include <functional>
#include <memory>

namespace Ruvane {
class ViewController;
}

// How the device page reaches the tab controller that hosts it.
class HomeDeviceViewControllerDelegate {
public:
    virtual ~HomeDeviceViewControllerDelegate() = default;
    // The page has shown its loading toast and wants the list again.
    virtual void homeDeviceDidRequestRefresh() = 0;
    virtual void homeDeviceDidChoose(const std::shared_ptr<DeviceModel>& device) = 0;
    [[nodiscard]] virtual bool isSignalingConnected() = 0;
};

// What the tab controller asks of the device page it hosts; the page's controller implements it.
class HomeDevicePage {
public:
    virtual ~HomeDevicePage() = default;
    virtual void setDelegate(std::weak_ptr<HomeDeviceViewControllerDelegate> delegate) = 0;
    // Shows this device of this list reply.
    virtual void reloadData(const std::shared_ptr<DeviceModel>& device,
                            const DataResponse<DevicesResponse>& response) = 0;
    // The file-transfer switch changed: the information panel's button, then its one-time guide.
    virtual void refreshFileTransferView() = 0;
    virtual void removeFileTransGuideView() = 0;
};

// Makes the device page: a view controller that is also a HomeDevicePage.
using HomeDevicePageFactory = std::function<std::shared_ptr<Ruvane::ViewController>()>;
