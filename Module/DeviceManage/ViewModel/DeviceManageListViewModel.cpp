#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"

#include "Module/DeviceManage/DeviceManageProtocol.h"
#include "Module/DeviceManage/ViewModel/DeviceManageViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"

#include <algorithm>

namespace {

using Row = std::shared_ptr<DeviceManageListCellModel>;
using Type = DeviceManageListCellModel::DeviceListType;

Row header(Type type, int count) {
    auto row = std::make_shared<DeviceManageListCellModel>();
    row->isHeader = true;
    row->deviceType = type;
    (type == Type::pc ? row->pcCount : type == Type::mobile ? row->mobileCount : row->tvCount) = count;
    return row;
}

} // namespace

void DeviceManageListViewModel::setListData(const std::optional<DataResponse<MyDeviceListResponse>>& reply) {
    if (!reply)
        return;
    const auto& data = reply->data;
    const auto deviceRow = [&](const std::shared_ptr<DeviceModel>& device) {
        device->localDeviceID = data.currentDeviceId;
        SpiltHomeDeviceData::refreshLocalStatus(*device);
        auto row = std::make_shared<DeviceManageListCellModel>();
        row->deviceData = device;
        row->delegate = weak_from_this();
        return row;
    };
    std::vector<Row> rows;
    const auto group = [&](const std::vector<std::shared_ptr<DeviceModel>>& devices, Type type, bool desktop) {
        std::vector<std::shared_ptr<DeviceModel>> listed;
        std::copy_if(devices.begin(), devices.end(), std::back_inserter(listed), [](const auto& d) { return d; });
        if (listed.empty())
            return;
        rows.push_back(header(type, int(listed.size())));
        const size_t first = rows.size();
        std::optional<size_t> current;
        for (const auto& device : listed) {
            if (desktop) {
                device->isCurrent = device->deviceID == data.currentDeviceId;
                if (device->isCurrent)
                    current = rows.size();
            }
            rows.push_back(deviceRow(device));
        }
        // This computer heads its group; should the service list it twice, the other entry keeps its place.
        if (current && *current != first) {
            auto row = rows[*current];
            rows.erase(rows.begin() + std::ptrdiff_t(*current));
            rows.insert(rows.begin() + std::ptrdiff_t(first), row);
        }
    };
    group(data.desktopDevices, Type::pc, true);
    group(data.mobileDevices, Type::mobile, false);
    group(data.tvDevices, Type::tv, false);
    listModel = std::move(rows);
}

void DeviceManageListViewModel::setLocalDevice(const std::shared_ptr<DeviceModel>& device) {
    if (!device)
        return;
    device->isCurrent = true;
    auto row = std::make_shared<DeviceManageListCellModel>();
    row->deviceData = device;
    row->delegate = weak_from_this();
    listModel = std::vector<Row>{header(Type::pc, 1), row};
}

void DeviceManageListViewModel::setDetailData(const DeviceModel& device,
                                              const std::vector<std::vector<std::string>>& details) {
    const bool canEdit = !isInControlList(device.deviceID);
    std::vector<DeviceManageDetailCellModel> rows;
    rows.reserve(details.size());
    for (const auto& row : details)
        rows.push_back({row, canEdit});
    detailModel = std::move(rows);
}

std::shared_ptr<DeviceModel> DeviceManageListViewModel::selectedDevice() const {
    if (auto page = delegate.lock())
        if (auto model = page->deviceManageViewModel())
            return model->userSelectDevice;
    return nullptr;
}

bool DeviceManageListViewModel::isInControlList(const std::string& deviceID) const {
    auto page = delegate.lock();
    auto model = page ? page->deviceManageViewModel() : nullptr;
    if (!model || !model->controlList)
        return false;
    const auto& ids = *model->controlList;
    return std::find(ids.begin(), ids.end(), deviceID) != ids.end();
}
