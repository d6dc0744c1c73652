#include "Module/DeviceManage/ViewModel/DeviceManageViewModel.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Storage/LocalConnectionState.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Module/DeviceManage/ViewModel/DeviceManageListViewModel.h"
#include "Platform/NotificationCenter.h"
#include "Resources/Localizable.h"

#include <algorithm>

DeviceManageViewModel::Services DeviceManageViewModel::programServices() {
    Services s;
    s.myDeviceList = [] { return makeAPIRequest<DataResponse<MyDeviceListResponse>>(API::getMyDeviceList()); };
    s.deviceDetail = [](const std::string& id) {
        return makeAPIRequest<DataResponse<DeviceDetailResponse>>(API::deviceDetail(id));
    };
    s.modifyDevice = [](const std::string& id, const std::string& alias) {
        return makeAPIRequest<DataResponse<DeviceModel>>(API::modifyDevice(id, alias));
    };
    s.deviceUnbind = [](const std::string& id) { return makeAPIRequest<BaseResponse>(API::deviceUnbind(id)); };
    s.closeControlWindow = [](const std::string& id) { (void)LocalConnectionState::closeControlWindow(id); };
    s.localInfo = []() -> const DeviceInfo& { return DeviceInfo::current(); };
    s.logError = [](const std::string& line) { Log::error(line); };
    return s;
}

std::shared_ptr<DeviceManageViewModel> DeviceManageViewModel::make(Services services) {
    auto model = std::make_shared<DeviceManageViewModel>(std::move(services));
    model->setupLocalDevice();
    model->addPushObserver();
    return model;
}

DeviceManageViewModel::DeviceManageViewModel(Services services)
    : deviceManageListViewModel(std::make_shared<DeviceManageListViewModel>()), services_(std::move(services)) {}

void DeviceManageViewModel::setupLocalDevice() {
    static const DeviceInfo kNone;
    const DeviceInfo& info = services_.localInfo ? services_.localInfo() : kNone;
    auto record = std::make_shared<DeviceModel>("", info.name, DeviceStatus::disconnected,
                                                std::vector<ParticipantsInfo>{}, "", 4);
    record->isCurrent = true;
    record->isLocalData = true;
    userSelectDevice = record;
    if (deviceManageListViewModel) {
        deviceManageListViewModel->setLocalDevice(record);
        deviceManageListViewModel->setDetailData(*record, makeLocalDetailData(info));
    }
}

std::vector<std::vector<std::string>> DeviceManageViewModel::makeLocalDetailData(const DeviceInfo& info) {
    namespace L = Localizable;
    return {{L::Home::Computer::name(), info.name},
            {L::DeviceManage::LocalInfo::cpu(), info.cpu},
            {L::DeviceManage::LocalInfo::netwokeCard(), info.mac},
            {L::DeviceManage::LocalInfo::totalMemory(), info.memory},
            {L::DeviceManage::LocalInfo::systemVersion(), info.system_version},
            {L::DeviceManage::LocalInfo::graphicsCard(), info.video.empty() ? std::string() : info.video.front()}};
}

void DeviceManageViewModel::addPushObserver() {
    std::weak_ptr<DeviceManageViewModel> weak = weak_from_this();
    pushObservation_ = NotificationCenter::defaultCenter().observe(NotificationName::receiveStreamerPush, nullptr,
                                                                   &DispatchQueue::main(), [weak](const Notification&) {
                                                                       if (auto self = weak.lock())
                                                                           self->requestDeviceList();
                                                                   });
}

void DeviceManageViewModel::requestDeviceList() {
    if (!services_.myDeviceList)
        return;
    std::weak_ptr<DeviceManageViewModel> weak = weak_from_this();
    auto self = shared_from_this();
    (void)services_.myDeviceList()
        .done([weak](const DataResponse<MyDeviceListResponse>& reply) {
            auto model = weak.lock();
            if (!model)
                return;
            model->deviceManageListViewModel = std::make_shared<DeviceManageListViewModel>();
            std::vector<std::string> ids;
            for (const auto& device : reply.data.desktopDevices) {
                if (!device || device->participantsInfo.empty())
                    continue;
                ids.push_back(device->deviceID);
                for (const auto& participant : device->participantsInfo)
                    ids.push_back(participant.deviceId);
            }
            model->controlList = std::move(ids);
            if (auto selected = model->matchSelectedDevice(reply.data.currentDeviceId, reply.data.desktopDevices))
                model->getDeviceDetail(selected);
            if (model->deviceListDataFinishHandler)
                model->deviceListDataFinishHandler(reply);
            if (model->isFirstLoadData) {
                model->isFirstLoadData = false;
                model->reportFirstLoad(reply.data);
            }
        })
        // A failed list is only shown; the failure keeps the model until it has been handed over.
        .catchError([self](const Error& error) {
            if (self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

std::shared_ptr<DeviceModel>
DeviceManageViewModel::matchSelectedDevice(const std::string& currentDeviceId,
                                           const std::vector<std::shared_ptr<DeviceModel>>& devices) {
    auto previous = userSelectDevice;
    if (previous && previous->isLocalData) {
        userSelectDevice.reset();
        previous.reset();
    }
    const auto scan = [&](const std::string& wanted) -> std::shared_ptr<DeviceModel> {
        for (const auto& device : devices) {
            if (!device)
                continue;
            device->isCurrent = device->deviceID == currentDeviceId;
            if (device->deviceID == wanted) {
                userSelectDevice = device;
                return device;
            }
        }
        return nullptr;
    };
    if (previous)
        if (auto found = scan(previous->deviceID))
            return found;
    return scan(currentDeviceId);
}

void DeviceManageViewModel::reportFirstLoad(const MyDeviceListResponse& reply) const {
    const auto countPlatform = [](const std::vector<std::shared_ptr<DeviceModel>>& devices, std::int64_t platform) {
        return int(
            std::count_if(devices.begin(), devices.end(), [&](const auto& d) { return d && d->platform == platform; }));
    };
    StatisticsEvent::report(
        "show_device_manage_list",
        {{"count_num", Morvith::AnyValue(int(reply.mobileDevices.size() + reply.desktopDevices.size()))},
         {"type_num", Morvith::AnyValue(countPlatform(reply.mobileDevices, 2))},
         {"state_num", Morvith::AnyValue(countPlatform(reply.mobileDevices, 3))},
         {"content_num", Morvith::AnyValue(countPlatform(reply.desktopDevices, 4))}});
}

void DeviceManageViewModel::getDeviceDetail(const std::shared_ptr<DeviceModel>& device) {
    if (!device || !services_.deviceDetail)
        return;
    auto self = shared_from_this();
    (void)services_.deviceDetail(device->deviceID)
        .done([self, device](const DataResponse<DeviceDetailResponse>& reply) {
            if (self->deviceManageListViewModel)
                self->deviceManageListViewModel->setDetailData(*device, reply.data.details);
            if (self->deviceDetailDataFinishHandler)
                self->deviceDetailDataFinishHandler(device);
        })
        .catchError([self](const Error& error) {
            if (self->services_.logError)
                self->services_.logError("获取设备详情失败:" + error.description());
            if (self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}

void DeviceManageViewModel::requestEditDeviceName(const std::string& deviceID, const std::string& alias) {
    if (!services_.modifyDevice)
        return;
    auto self = shared_from_this();
    (void)services_.modifyDevice(deviceID, alias)
        .done([self](const DataResponse<DeviceModel>&) {
            if (self->editDeviceNameFinishHandler)
                self->editDeviceNameFinishHandler();
        })
        .catchError([self](const Error& error) {
            if (self->dataErrorHandler)
                self->dataErrorHandler(error);
            if (self->services_.logError)
                self->services_.logError("编辑设备名称失败:" + error.description());
        });
}

void DeviceManageViewModel::requestDeleteDeviceName(const std::string& deviceID) {
    if (!services_.deviceUnbind)
        return;
    auto self = shared_from_this();
    (void)services_.deviceUnbind(deviceID)
        .done([self, deviceID](const BaseResponse&) {
            if (self->services_.closeControlWindow)
                self->services_.closeControlWindow(deviceID);
            self->userSelectDevice.reset();
            if (self->deleteDeviceFinishHandler)
                self->deleteDeviceFinishHandler();
        })
        .catchError([self](const Error& error) {
            if (self->services_.logError)
                self->services_.logError("删除设备失败:" + error.description());
            if (self->dataErrorHandler)
                self->dataErrorHandler(error);
        });
}
