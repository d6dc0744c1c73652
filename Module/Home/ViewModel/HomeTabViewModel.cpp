#include "Module/Home/ViewModel/HomeTabViewModel.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Module/MessageCenter/ViewController/MessageCenterService.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PowerEvents.h"

#include <algorithm>

HomeTabViewModel::Services HomeTabViewModel::programServices() {
    Services services;
    services.deviceList = [] {
        return makeAPIRequest<DataResponse<DevicesResponse>>(API::getDeviceList(), &DispatchQueue::main());
    };
    services.rooms = SpiltHomeDeviceData::programRooms();
    // The program gave the home window's store its way to the application delegate; this window uses the same.
    services.currentDeviceInfo = [](const DeviceModel& device) {
        if (const auto& sink = SpiltHomeDeviceData::shared().onCurrentDeviceInfo)
            sink(device);
    };
    services.unreadMessageCount = [] { return MessageCenterService::shared().unreadMessageNunber(); };
    return services;
}

std::shared_ptr<HomeTabViewModel> HomeTabViewModel::make(Services services) {
    std::shared_ptr<HomeTabViewModel> model(new HomeTabViewModel(std::move(services)));
    model->addNotification();
    return model;
}

HomeTabViewModel::HomeTabViewModel(Services services) : services_(std::move(services)) {}

void HomeTabViewModel::setCurretnDevice(std::shared_ptr<DeviceModel> device) {
    auto old = std::exchange(curretnDevice_, std::move(device));
    SpiltHomeDeviceData::switchRooms(services_.rooms, old, curretnDevice_);
}

std::shared_ptr<DeviceModel>
HomeTabViewModel::selectDefaultDevice(const std::vector<std::shared_ptr<DeviceModel>>& list) {
    return SpiltHomeDeviceData::defaultDevice(list);
}

void HomeTabViewModel::reloadData() {
    Log::debug("优化请求-首页tab-发起请求");
    if (!services_.deviceList)
        return;
    const std::weak_ptr<HomeTabViewModel> weak = weak_from_this();
    services_.deviceList().observe([weak](const Promise<DataResponse<DevicesResponse>>::Result& result) {
        auto self = weak.lock();
        if (!self)
            return;
        if (const auto* error = std::get_if<Error>(&result)) {
            if (self->dataErrorHandler)
                self->dataErrorHandler(*error);
            return;
        }
        self->handleReply(std::get<DataResponse<DevicesResponse>>(result));
    });
}

void HomeTabViewModel::handleReply(DataResponse<DevicesResponse> reply) {
    lastDeviceListResponse = std::move(reply);
    const auto& devices = lastDeviceListResponse->data;
    const auto& list = devices.bindedDevices;
    if (devices.currentDevice && *devices.currentDevice) {
        const auto& current = **devices.currentDevice;
        if (services_.currentDeviceInfo)
            services_.currentDeviceInfo(current);
        for (const auto& device : list) {
            if (!device)
                continue;
            device->localDeviceID = current.deviceID;
            SpiltHomeDeviceData::refreshLocalStatus(*device);
        }
    }
    const bool stillListed = curretnDevice_ && std::any_of(list.begin(), list.end(), [this](const auto& device) {
                                 return device && device->deviceID == curretnDevice_->deviceID;
                             });
    if (!stillListed)
        setCurretnDevice(selectDefaultDevice(list));
    if (dataFinishHandler)
        dataFinishHandler();
}

void HomeTabViewModel::updateMessageUnreadDabge() {
    const std::uint32_t count = services_.unreadMessageCount ? services_.unreadMessageCount() : 0;
    if (updateBadgeView)
        updateBadgeView(count);
    Log::debug("消息中心 未读数 " + std::to_string(count));
}

void HomeTabViewModel::handleUpdateTransferView() {
    if (refreshFileTransferView)
        refreshFileTransferView();
}

void HomeTabViewModel::addNotification() {
    auto& center = NotificationCenter::defaultCenter();
    auto& workspace = NotificationCenter::workspaceCenter();
    auto* main = &DispatchQueue::main();
    const std::weak_ptr<HomeTabViewModel> weak = weak_from_this();
    auto on = [weak](std::function<void(HomeTabViewModel&, const Notification&)> action) {
        return [weak, action = std::move(action)](const Notification& notification) {
            if (auto model = weak.lock())
                action(*model, notification);
        };
    };
    tokens_.push_back(center.observe(NetworkMonitor::connectivityStatusChanged, nullptr, main,
                                     on([](HomeTabViewModel& model, const Notification& n) {
                                         const bool* now = n.info<bool>("new");
                                         const bool* before = n.info<bool>("old");
                                         if (!now || !before || *now == *before || !*now)
                                             return;
                                         Log::info("网络变化，需要刷新首页");
                                         model.reloadData();
                                     })));
    // The power events reach this window through the workspace centre the program forwards them to, as they
    // reach the home window's hub.
    tokens_.push_back(workspace.observe(PowerEvents::willSleepNotification, nullptr, main,
                                        on([](HomeTabViewModel& model, const Notification&) {
                                            model.deviceIsSleep = true;
                                            Log::info("电脑准备休眠");
                                        })));
    tokens_.push_back(workspace.observe(PowerEvents::didWakeNotification, nullptr, main,
                                        on([](HomeTabViewModel& model, const Notification&) {
                                            Log::info("电脑被唤醒");
                                            if (!model.deviceIsSleep)
                                                return;
                                            model.deviceIsSleep = false;
                                            model.reloadData();
                                            Log::info("电脑被唤醒，需要刷新首页");
                                        })));
    // Delivered on the posting thread; the page moves its refresh to the main queue itself.
    tokens_.push_back(
        center.observe(NotificationName::updateOnlineParameterSuccessNotification, nullptr, nullptr,
                       on([](HomeTabViewModel& model, const Notification&) { model.handleUpdateTransferView(); })));
    tokens_.push_back(
        center.observe(NotificationName::messageCenterUnreadMessageChange, nullptr, main,
                       on([](HomeTabViewModel& model, const Notification&) { model.updateMessageUnreadDabge(); })));
}
