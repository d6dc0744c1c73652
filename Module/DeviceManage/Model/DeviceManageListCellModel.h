#pragma once

#include "Common/Storage/Network/Response/DeviceModel.h"

#include <cstdint>
#include <memory>
#include <string>

class DeviceManageListViewModel;

// One row of the device management list: a group header or a device.
class DeviceManageListCellModel final {
public:
    enum class DeviceListType { pc, mobile, tv };

    std::weak_ptr<DeviceManageListViewModel> delegate;
    bool isHeader = false;
    DeviceListType deviceType = DeviceListType::pc;
    int pcCount = 0;
    int mobileCount = 0;
    int tvCount = 0;
    std::shared_ptr<DeviceModel> deviceData;

    // The page's selected device, or the local record shown before the service answered.
    [[nodiscard]] bool isSelected() const;
    // The count a header row shows.
    [[nodiscard]] int headerCount() const;

    // The row's image asset for a platform code and online state.
    [[nodiscard]] static std::string platformImage(bool isOnline, std::int64_t platform);
};
