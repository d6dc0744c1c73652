#pragma once

#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <string>

// Sends a device's new name (its alias) to the service.
class RenameDeviceViewModel final : public std::enable_shared_from_this<RenameDeviceViewModel> {
public:
    using ModifyDevice =
        std::function<Promise<DataResponse<DeviceModel>>(const std::string& deviceID, const std::string& alias)>;
    // makeAPIRequest by default.
    explicit RenameDeviceViewModel(ModifyDevice modify = {});

    std::function<void()> editDeviceNameFinishHandler;
    std::function<void(const Error&)> dataErrorHandler;

    void requestEditDeviceName(const std::string& deviceID, const std::string& alias);

private:
    ModifyDevice modify_;
};
