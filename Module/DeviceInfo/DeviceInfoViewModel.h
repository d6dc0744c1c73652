#pragma once

#include "Common/Storage/Network/BaseResponse.h"
#include "Module/DeviceInfo/DeviceInfoCellModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <vector>

// The device info sheet's data: the details (the cached reply first, then the service's) and the removal of the
// device from the account, which also closes the device's control window.
class DeviceInfoViewModel final : public std::enable_shared_from_this<DeviceInfoViewModel> {
public:
    // The calls the model makes; the program's by default.
    struct Services {
        std::function<void(const std::string& deviceID, SpiltHomeDeviceData::DetailCompletion)> fetchDeviceDetail;
        std::function<const std::map<std::string, DataResponse<DeviceDetailResponse>>&()> cachedDetails;
        std::function<Promise<BaseResponse>(const std::string& deviceID)> deviceUnbind;
        std::function<void(const std::string& deviceID)> closeControlWindow;
    };
    [[nodiscard]] static Services programServices();

    [[nodiscard]] static std::shared_ptr<DeviceInfoViewModel> make(std::shared_ptr<DeviceModel> device, bool canDelete,
                                                                   Services services = programServices());

    const std::shared_ptr<DeviceModel> deviceModel;
    const bool canDelete;
    std::vector<DeviceInfoCellModel> cellModels;
    std::function<void()> deviceInfoDetailFinishHandler;
    std::function<void(const Error&)> dataErrorHandler;
    std::function<void()> deleteDeviceFinishHandler;

    void getDeviceDetail(const DeviceModel& device);
    void requestDeleteDeviceName(const std::string& deviceID);
    // The remove button's usage event, with the device's state word.
    void reportDeleteClick() const;

    DeviceInfoViewModel(std::shared_ptr<DeviceModel> device, bool canDelete, Services services);

private:
    void buildRows(const std::vector<std::vector<std::string>>& details);

    Services services_;
};
