#pragma once

#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Response/MyDeviceListResponse.h"
#include "Module/DeviceManage/Model/DeviceManageDetailCellModel.h"
#include "Module/DeviceManage/Model/DeviceManageListCellModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class DeviceManageProtocol;

// The page's rows: the grouped device list and the selected device's detail rows. A new one comes with every list
// reply; views and rows hold it weakly.
class DeviceManageListViewModel final : public std::enable_shared_from_this<DeviceManageListViewModel> {
public:
    std::weak_ptr<DeviceManageProtocol> delegate;
    std::optional<std::vector<std::shared_ptr<DeviceManageListCellModel>>> listModel;
    std::optional<std::vector<DeviceManageDetailCellModel>> detailModel;

    // Computers (this computer first), phones and tablets, TVs; a group without devices has no header.
    void setListData(const std::optional<DataResponse<MyDeviceListResponse>>& reply);
    void setLocalDevice(const std::shared_ptr<DeviceModel>& device);
    void setDetailData(const DeviceModel& device, const std::vector<std::vector<std::string>>& details);

    // The selected device and whether it takes part in a control session, read through the page.
    [[nodiscard]] std::shared_ptr<DeviceModel> selectedDevice() const;
    [[nodiscard]] bool isInControlList(const std::string& deviceID) const;
};
