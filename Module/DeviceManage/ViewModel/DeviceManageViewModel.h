#pragma once

#include "Common/Common/DeviceInfo.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/DeviceDetailResponse.h"
#include "Common/Storage/Network/Response/MyDeviceListResponse.h"
#include "Platform/Error.h"
#include "Platform/NotificationToken.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DeviceManageListViewModel;

// The device management page's data: the account's device groups, the selected device and its detail rows, the
// ids of the devices in a control session, renaming and removal. Results go to the page through the handlers.
// Main thread.
class DeviceManageViewModel final : public std::enable_shared_from_this<DeviceManageViewModel> {
public:
    // The calls the model makes; the program's by default.
    struct Services {
        std::function<Promise<DataResponse<MyDeviceListResponse>>()> myDeviceList;
        std::function<Promise<DataResponse<DeviceDetailResponse>>(const std::string& deviceID)> deviceDetail;
        std::function<Promise<DataResponse<DeviceModel>>(const std::string& deviceID, const std::string& alias)>
            modifyDevice;
        std::function<Promise<BaseResponse>(const std::string& deviceID)> deviceUnbind;
        // Closes the first open control window of the device.
        std::function<void(const std::string& deviceID)> closeControlWindow;
        std::function<const DeviceInfo&()> localInfo;
        std::function<void(const std::string& line)> logError;
    };
    [[nodiscard]] static Services programServices();

    // Builds the local record and its rows, then starts following "receiveStreamerPush".
    [[nodiscard]] static std::shared_ptr<DeviceManageViewModel> make(Services services = programServices());
    explicit DeviceManageViewModel(Services services);

    std::function<void(const DataResponse<MyDeviceListResponse>&)> deviceListDataFinishHandler;
    std::function<void(const std::shared_ptr<DeviceModel>&)> deviceDetailDataFinishHandler;
    std::function<void(const Error&)> dataErrorHandler;
    std::shared_ptr<DeviceManageListViewModel> deviceManageListViewModel;
    std::function<void()> editDeviceNameFinishHandler;
    std::function<void()> deleteDeviceFinishHandler;
    std::shared_ptr<DeviceModel> userSelectDevice;
    std::optional<std::vector<std::string>> controlList;
    bool isFirstLoadData = true;

    void requestDeviceList();
    void getDeviceDetail(const std::shared_ptr<DeviceModel>& device);
    void requestEditDeviceName(const std::string& deviceID, const std::string& alias);
    void requestDeleteDeviceName(const std::string& deviceID);
    void setupLocalDevice();
    void addPushObserver();
    [[nodiscard]] std::shared_ptr<DeviceModel>
    matchSelectedDevice(const std::string& currentDeviceId, const std::vector<std::shared_ptr<DeviceModel>>& devices);
    [[nodiscard]] static std::vector<std::vector<std::string>> makeLocalDetailData(const DeviceInfo& info);

private:
    void reportFirstLoad(const MyDeviceListResponse& reply) const;

    Services services_;
    std::optional<NotificationToken> pushObservation_;
};
