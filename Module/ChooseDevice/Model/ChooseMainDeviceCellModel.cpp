#include "Module/ChooseDevice/Model/ChooseMainDeviceCellModel.h"

#include <algorithm>

ChooseMainDeviceCellModel::ChooseMainDeviceCellModel(std::shared_ptr<DeviceModel> device)
    : deviceData(std::move(device)) {
    if (!deviceData)
        return;
    deviceId = deviceData->deviceID;
    alias.setValue(deviceData->alias);
    status = deviceData->status.wrappedValue;
    participantsInfo = deviceData->participantsInfo;
    wallpaperUrl = deviceData->wallpaperUrl;
}

ChooseMainDeviceCellModel::StatusLook ChooseMainDeviceCellModel::statusLook() const {
    const auto status = deviceData ? std::optional(deviceData->localStatus) : std::nullopt;
    if (status == DeviceLocalStatus::online)
        return {"choose.device.online", "color-choose-device-online", "color-choose-device-status-bg-online"};
    if (status == DeviceLocalStatus::hasConnectByLocal)
        return {"choose.device.connect", "color-choose-device-online", "color-choose-device-status-bg-online"};
    if (status == DeviceLocalStatus::hasConnectByOther)
        return {"choose.device.beOccupied", "color-choose-device-employ", "color-choose-device-status-bg-online"};
    return {"choose.device.offline", "color-choose-device-offline", "color-choose-device-status-bg-offline"};
}

std::optional<ChooseMainDeviceCellModel::Header> ChooseMainDeviceCellModel::header() const {
    if (isFirstOnline())
        return Header{"choose.device.steerableDevice", std::max(0, onLineCount)};
    if (isFirstOffline())
        return Header{"choose.device.offlineDevice", std::max(0, offLineCount)};
    return std::nullopt;
}

void ChooseMainDeviceCellModel::choose() const {
    if (!deviceData)
        return;
    if (auto target = delegate.lock())
        target->didChooseDevice(deviceData);
}
