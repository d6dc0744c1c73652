#include "Module/DeviceInfo/DeviceInfoViewModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Common/Storage/LocalConnectionState.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"

DeviceInfoViewModel::Services DeviceInfoViewModel::programServices() {
    Services services;
    services.fetchDeviceDetail = [](const std::string& id, SpiltHomeDeviceData::DetailCompletion completion) {
        SpiltHomeDeviceData::shared().fetchDeviceDetail(id, std::move(completion));
    };
    services.cachedDetails = []() -> const std::map<std::string, DataResponse<DeviceDetailResponse>>& {
        return SpiltHomeDeviceData::shared().allDeviceDetail;
    };
    services.deviceUnbind = [](const std::string& id) { return makeAPIRequest<BaseResponse>(API::deviceUnbind(id)); };
    services.closeControlWindow = [](const std::string& id) { (void)LocalConnectionState::closeControlWindow(id); };
    return services;
}

std::shared_ptr<DeviceInfoViewModel> DeviceInfoViewModel::make(std::shared_ptr<DeviceModel> device, bool canDelete,
                                                               Services services) {
    return std::make_shared<DeviceInfoViewModel>(std::move(device), canDelete, std::move(services));
}

DeviceInfoViewModel::DeviceInfoViewModel(std::shared_ptr<DeviceModel> device, bool canDelete, Services services)
    : deviceModel(std::move(device)), canDelete(canDelete), services_(std::move(services)) {}

void DeviceInfoViewModel::buildRows(const std::vector<std::vector<std::string>>& details) {
    cellModels.clear();
    cellModels.reserve(details.size());
    for (const auto& row : details)
        cellModels.push_back({row});
    if (deviceInfoDetailFinishHandler)
        deviceInfoDetailFinishHandler();
}

void DeviceInfoViewModel::getDeviceDetail(const DeviceModel& device) {
    if (services_.cachedDetails) {
        const auto& cache = services_.cachedDetails();
        if (auto found = cache.find(device.deviceID); found != cache.end())
            buildRows(found->second.data.details);
    }
    if (!services_.fetchDeviceDetail)
        return;
    std::weak_ptr<DeviceInfoViewModel> weak = weak_from_this();
    services_.fetchDeviceDetail(device.deviceID, [weak](const std::optional<DataResponse<DeviceDetailResponse>>& reply,
                                                        const std::optional<Error>& error) {
        if (error) {
            Log::error("获取设备详情失败:" + error->description());
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(*error);
            return;
        }
        if (!reply)
            return;
        if (auto self = weak.lock())
            self->buildRows(reply->data.details);
    });
}

void DeviceInfoViewModel::requestDeleteDeviceName(const std::string& deviceID) {
    if (!services_.deviceUnbind)
        return;
    std::weak_ptr<DeviceInfoViewModel> weak = weak_from_this();
    auto closeWindow = services_.closeControlWindow;
    (void)services_.deviceUnbind(deviceID)
        .done([weak, closeWindow, deviceID](const BaseResponse&) {
            if (closeWindow)
                closeWindow(deviceID);
            if (auto self = weak.lock(); self && self->deleteDeviceFinishHandler)
                self->deleteDeviceFinishHandler();
        })
        .catchError([weak](const Error& error) {
            Log::error("删除设备失败:" + error.description());
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void DeviceInfoViewModel::reportDeleteClick() const {
    const auto word = analyticsStatusWord(deviceModel ? deviceModel->localStatus : DeviceLocalStatus::online);
    StatisticsEvent::report("click_device_detail_delete", {{"state_string", Morvith::AnyValue(std::string(word))}});
}
