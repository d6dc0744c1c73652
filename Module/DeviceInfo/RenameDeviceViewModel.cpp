#include "Module/DeviceInfo/RenameDeviceViewModel.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"

RenameDeviceViewModel::RenameDeviceViewModel(ModifyDevice modify) : modify_(std::move(modify)) {
    if (!modify_)
        modify_ = [](const std::string& deviceID, const std::string& alias) {
            return makeAPIRequest<DataResponse<DeviceModel>>(API::modifyDevice(deviceID, alias));
        };
}

void RenameDeviceViewModel::requestEditDeviceName(const std::string& deviceID, const std::string& alias) {
    std::weak_ptr<RenameDeviceViewModel> weak = weak_from_this();
    (void)modify_(deviceID, alias)
        .done([weak](const DataResponse<DeviceModel>&) {
            if (auto self = weak.lock(); self && self->editDeviceNameFinishHandler)
                self->editDeviceNameFinishHandler();
        })
        .catchError([weak](const Error& error) {
            if (auto self = weak.lock(); self && self->dataErrorHandler)
                self->dataErrorHandler(error);
            Log::error("编辑设备名称失败:" + error.description());
        });
}
