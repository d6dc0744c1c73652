#include "Module/DeviceManage/Model/DeviceManageListCellModel.h"

#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"

bool DeviceManageListCellModel::isSelected() const {
    if (!deviceData)
        return false;
    if (auto list = delegate.lock())
        if (auto selected = list->selectedDevice())
            return selected->deviceID == deviceData->deviceID;
    return deviceData->isLocalData;
}

int DeviceManageListCellModel::headerCount() const {
    switch (deviceType) {
    case DeviceListType::pc:
        return pcCount;
    case DeviceListType::mobile:
        return mobileCount;
    case DeviceListType::tv:
        return tvCount;
    }
    return 0;
}

std::string DeviceManageListCellModel::platformImage(bool isOnline, std::int64_t platform) {
    std::string group;
    switch (platform) {
    case 2:
        group = "android";
        break;
    case 3:
    case 4:
        group = "ios";
        break;
    case 5:
        group = "tv";
        break;
    default:
        group = "window";
        break;
    }
    return "device_manage_" + group + (isOnline ? "_online" : "_offline");
}
