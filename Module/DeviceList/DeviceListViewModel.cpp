#include "Module/DeviceList/DeviceListViewModel.h"

#include "Common/Common/DeviceInfo.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/NotificationCenter.h"
#include "Resources/Localizable.h"

#include <algorithm>
#include <set>

DeviceListViewModel::DeviceListViewModel()
    : haveShowDeviceGuideView(KeyValueStorageManager::shared().haveShowDeviceGuideView.get()),
      pc_(std::make_shared<DeviceListSectionModel>(Localizable::Device::List::pc())),
      phone_(std::make_shared<DeviceListSectionModel>(Localizable::Device::List::mobile())),
      tv_(std::make_shared<DeviceListSectionModel>(Localizable::Device::List::tv())) {
    auto& center = NotificationCenter::defaultCenter();
    successToken_ = center.observe(NotificationName::homeDidGetMyDeviceListDidSuccessNotification, nullptr, nullptr,
                                   [this](const Notification&) { handleDidFetchMyDeviceListNotification(); });
    // A failed fetch leaves the groups as they are.
    failureToken_ = center.observe(NotificationName::homeDidGetMyDeviceListDidFailNotification, nullptr, nullptr,
                                   [](const Notification&) {});
}

std::shared_ptr<DeviceModel> DeviceListViewModel::localDevice() {
    auto device = std::make_shared<DeviceModel>(DeviceInfo::deviceID().value_or(""), DeviceInfo::current().name,
                                                DeviceStatus::disconnected, std::vector<ParticipantsInfo>{}, "", 4);
    device->isCurrent = true;
    device->isLocalData = true;
    return device;
}

void DeviceListViewModel::showList(const MyDeviceListResponse& reply) {
    buildSections(reply);
    if (!hasReportedDeviceList) {
        reportShowAllDeviceListNewUI(reply);
        hasReportedDeviceList = true;
    }
    if (deviceListDataFinishHandler)
        deviceListDataFinishHandler();
}

void DeviceListViewModel::loadInitialData() {
    if (const auto& stored = SpiltHomeDeviceData::shared().myDeviceListResponseData) {
        showList(*stored);
        return;
    }
    auto row = std::make_shared<DeviceListCellModel>();
    row->deviceData = localDevice();
    pc_->count = 1;
    pc_->cellModels = {row};
    sectionModels = {pc_};
    if (deviceListDataFinishHandler)
        deviceListDataFinishHandler();
}

void DeviceListViewModel::handleDidFetchMyDeviceListNotification() {
    if (const auto& stored = SpiltHomeDeviceData::shared().myDeviceListResponseData)
        showList(*stored);
}

void DeviceListViewModel::buildSections(const MyDeviceListResponse& reply) {
    sectionModels.clear();
    const auto rowsOf = [&](const std::vector<std::shared_ptr<DeviceModel>>& devices, bool desktop) {
        std::vector<std::shared_ptr<DeviceListCellModel>> rows;
        std::shared_ptr<DeviceListCellModel> current;
        for (const auto& device : devices) {
            if (!device)
                continue;
            device->localDeviceID = reply.currentDeviceId;
            SpiltHomeDeviceData::refreshLocalStatus(*device);
            auto row = std::make_shared<DeviceListCellModel>();
            row->deviceData = device;
            if (desktop) {
                device->isCurrent = device->deviceID == reply.currentDeviceId;
                if (device->isCurrent && !current) {
                    current = row;
                    continue;
                }
            }
            rows.push_back(std::move(row));
        }
        if (current)
            rows.insert(rows.begin(), current);
        return rows;
    };
    const auto fill = [&](const std::shared_ptr<DeviceListSectionModel>& section,
                          const std::vector<std::shared_ptr<DeviceModel>>& devices, bool desktop) {
        if (devices.empty())
            return;
        section->count = devices.size();
        section->cellModels = rowsOf(devices, desktop);
        sectionModels.push_back(section);
    };
    fill(pc_, reply.desktopDevices, true);
    fill(phone_, reply.mobileDevices, false);
    fill(tv_, reply.tvDevices, false);
}

std::vector<std::shared_ptr<DeviceListCellModel>> DeviceListViewModel::allCellModels() const {
    std::vector<std::shared_ptr<DeviceListCellModel>> all;
    for (const auto& section : sectionModels)
        all.insert(all.end(), section->cellModels.begin(), section->cellModels.end());
    return all;
}

bool DeviceListViewModel::canDeleteDevice(const DeviceModel& device) const {
    if (device.isCurrent || !device.participantsInfo.empty())
        return false;
    std::set<std::string> controlling;
    for (const auto& row : allCellModels())
        if (row && row->deviceData)
            for (const auto& participant : row->deviceData->participantsInfo)
                controlling.insert(participant.deviceId);
    return controlling.count(device.deviceID) == 0;
}

void DeviceListViewModel::reportShowAllDeviceListNewUI(const MyDeviceListResponse& data) {
    const auto countIf = [](const std::vector<std::shared_ptr<DeviceModel>>& devices, auto test) {
        return int64_t(std::count_if(devices.begin(), devices.end(),
                                     [&](const std::shared_ptr<DeviceModel>& d) { return d && test(d->platform); }));
    };
    const int64_t total = int64_t(data.desktopDevices.size() + data.mobileDevices.size() + data.tvDevices.size());
    const int64_t windows =
        countIf(data.desktopDevices, [](int64_t p) { return p != 2 && p != 3 && p != 4 && p != 5; });
    const int64_t android = countIf(data.mobileDevices, [](int64_t p) { return p == 2; });
    const int64_t ios = countIf(data.mobileDevices, [](int64_t p) { return p == 3; });
    const int64_t mac = countIf(data.desktopDevices, [](int64_t p) { return p == 4; });
    const int64_t tv = int64_t(data.tvDevices.size());
    Log::debug("埋点-showAllDeviceListNewUI-设备统计: 总数=" + std::to_string(total) +
               ", Windows=" + std::to_string(windows) + ", Android=" + std::to_string(android) +
               ", iOS=" + std::to_string(ios) + ", Mac=" + std::to_string(mac) + ", TV=" + std::to_string(tv));
    StatisticsEvent::report("show_all_device_list_newUI", {{"count_num", Morvith::AnyValue(total)},
                                                           {"content_num", Morvith::AnyValue(windows)},
                                                           {"content2_num", Morvith::AnyValue(android)},
                                                           {"content3_num", Morvith::AnyValue(ios)},
                                                           {"content4_num", Morvith::AnyValue(mac)},
                                                           {"content5_num", Morvith::AnyValue(tv)}});
}

void DeviceListViewModel::closeDeviceGuide() {
    haveShowDeviceGuideView = true;
    KeyValueStorageManager::shared().haveShowDeviceGuideView.set(true);
}
