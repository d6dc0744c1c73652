#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Storage/LocalConnectionState.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Preferences.h"

#include <charconv>

namespace {

std::string printed(const std::shared_ptr<DeviceModel>& device) {
    return device ? "Optional(\"" + device->deviceID + "\")" : "nil";
}

bool isPhoneMacOrTV(int64_t platform) {
    return platform >= 2 && platform <= 5;
}

std::optional<int64_t> parseDecimal(const std::string& text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Most recently controlled among `candidates`, else the first of them.
std::shared_ptr<DeviceModel> mostRecentlyControlled(const std::vector<std::shared_ptr<DeviceModel>>& candidates,
                                                    const std::optional<PreferenceValue>& userControlTime) {
    const auto* times = userControlTime ? userControlTime->dictionary() : nullptr;
    if (!times)
        return candidates.front();
    std::optional<std::string> best;
    int64_t bestTime = 0;
    for (const auto& [deviceId, value] : *times) {
        const std::string* text = value.text();
        // A value that is not text makes the whole record unusable, as a dictionary of another kind would.
        if (!text)
            return candidates.front();
        const bool known = std::any_of(candidates.begin(), candidates.end(),
                                       [&](const auto& device) { return device->deviceID == deviceId; });
        if (!known)
            continue;
        const auto time = parseDecimal(*text);
        if (time && *time > bestTime) {
            bestTime = *time;
            best = deviceId;
        }
    }
    if (best) {
        for (const auto& device : candidates)
            if (device->deviceID == *best)
                return device;
    }
    return candidates.front();
}

void post(const char* name, std::map<std::string, std::any> userInfo = {}) {
    NotificationCenter::defaultCenter().post(name, nullptr, std::move(userInfo));
}

} // namespace

SpiltHomeDeviceData& SpiltHomeDeviceData::shared() {
    static auto* data = new SpiltHomeDeviceData();
    return *data;
}

SpiltHomeDeviceData::SpiltHomeDeviceData()
    : rooms_(programRooms()), requests_(programRequests()),
      logOutObservation_(NotificationCenter::defaultCenter().observe(
          NotificationName::didLogOutNotification, nullptr, nullptr, [this](const Notification&) { clearData(); })) {}

SpiltHomeDeviceData::Rooms SpiltHomeDeviceData::programRooms() {
    Rooms rooms;
    rooms.hasRoom = [](const std::string& id) { return ControllerRoomManager::shared().room(id) != nullptr; };
    rooms.hasLiveDelegate = [](const std::string& id) {
        auto room = ControllerRoomManager::shared().room(id);
        if (!room)
            return false;
        for (const auto& box : room->roomRegisterDelegateBoxs())
            if (!box.delegate.expired() || !box.roomManagerDelegate.expired())
                return true;
        return false;
    };
    rooms.isUnderControl = [](const std::string& id) {
        const auto windows = LocalConnectionState::controlWindowDeviceIds();
        if (!windows)
            return false;
        for (const auto& windowDevice : windows())
            if (windowDevice && *windowDevice == id)
                return true;
        return false;
    };
    rooms.switchTo = [](const std::string& id) { ControllerRoomManager::shared().switchTo(id); };
    rooms.exitRoom = [](const std::string& id, const std::string& reason) {
        if (auto room = ControllerRoomManager::shared().room(id))
            room->exitRoom(reason);
    };
    rooms.setCurrentSelectDeviceId = [](const std::optional<std::string>& id) {
        ControllerRoomManager::shared().currentSelectDeviceId = id;
    };
    return rooms;
}

SpiltHomeDeviceData::Requests SpiltHomeDeviceData::programRequests() {
    Requests requests;
    requests.deviceList = [] {
        return makeAPIRequest<DataResponse<DevicesResponse>>(API::getDeviceList())
            .map([](const DataResponse<DevicesResponse>& reply) { return reply.data; });
    };
    requests.myDeviceList = [] {
        return makeAPIRequest<DataResponse<MyDeviceListResponse>>(API::getMyDeviceList())
            .map([](const DataResponse<MyDeviceListResponse>& reply) { return reply.data; });
    };
    requests.deviceDetail = [](const std::string& deviceID) {
        return makeAPIRequest<DataResponse<DeviceDetailResponse>>(API::deviceDetail(deviceID));
    };
    return requests;
}

void SpiltHomeDeviceData::setCurrentSelectDevice(std::shared_ptr<DeviceModel> device) {
    auto oldValue = std::exchange(currentSelectDevice_, std::move(device));
    if (currentSelectDevice_ && (!oldValue || oldValue->deviceID != currentSelectDevice_->deviceID))
        handleSwitchRoomAction(oldValue);
}

void SpiltHomeDeviceData::handleSwitchRoomAction(const std::shared_ptr<DeviceModel>& oldValue) {
    Log::debug("Room-MultipleRoom-入参-当前:" + printed(currentSelectDevice_) + "-旧的:" + printed(oldValue));
    switchRooms(rooms_, oldValue, currentSelectDevice_);
}

void SpiltHomeDeviceData::switchRooms(const Rooms& rooms, const std::shared_ptr<DeviceModel>& oldValue,
                                      const std::shared_ptr<DeviceModel>& newValue) {
    if (rooms.setCurrentSelectDeviceId)
        rooms.setCurrentSelectDeviceId(newValue ? std::optional(newValue->deviceID) : std::nullopt);

    const auto has = [&rooms](const std::string& id) { return rooms.hasRoom && rooms.hasRoom(id); };
    const auto underControl = [&rooms](const std::string& id) {
        return rooms.isUnderControl && rooms.isUnderControl(id);
    };

    if (newValue && has(newValue->deviceID)) {
        Log::debug("Room-MultipleRoom-新设备有房间 :" + newValue->deviceID);
        if (underControl(newValue->deviceID)) {
            Log::debug("Room-MultipleRoom-新设备有有在控制，不要进入房间:" + newValue->deviceID);
        } else {
            Log::debug("Room-MultipleRoom-新设备没有在控制，要进入房间:" + newValue->deviceID);
            if (rooms.switchTo)
                rooms.switchTo(newValue->deviceID);
        }
    } else if (newValue) {
        Log::debug("Room-MultipleRoom-新设备没有房间 :" + newValue->deviceID);
        if (rooms.switchTo)
            rooms.switchTo(newValue->deviceID);
    }

    if (!oldValue || !has(oldValue->deviceID))
        return;
    Log::debug("Room-MultipleRoom-旧设备有房间 :" + oldValue->deviceID);
    if (underControl(oldValue->deviceID)) {
        Log::debug("Room-MultipleRoom-旧设备有有在控制，不要退出房间:" + oldValue->deviceID);
        return;
    }
    Log::debug("Room-MultipleRoom-旧设备没有在控制，要退出房间:" + oldValue->deviceID);
    // The switch above may have let the room go already.
    if (!has(oldValue->deviceID))
        return;
    if (!(rooms.hasLiveDelegate && rooms.hasLiveDelegate(oldValue->deviceID)) && rooms.exitRoom)
        rooms.exitRoom(oldValue->deviceID, "selectDeviceId change");
}

void SpiltHomeDeviceData::refreshLocalStatus(DeviceModel& device) {
    std::vector<std::string> participants;
    participants.reserve(device.participantsInfo.size());
    for (const auto& participant : device.participantsInfo)
        participants.push_back(participant.deviceId);
    const auto verdict = LocalConnectionState::decide(device.status.wrappedValue == DeviceStatus::connected,
                                                      participants, device.localDeviceID, device.deviceID,
                                                      LocalConnectionState::controlWindowDeviceIds());
    using Outcome = LocalConnectionState::Outcome;
    switch (verdict.status) {
    case Outcome::online:
        device.localStatus = DeviceLocalStatus::online;
        break;
    case Outcome::offline:
        device.localStatus = DeviceLocalStatus::offline;
        break;
    case Outcome::hasConnectByLocal:
        device.localStatus = DeviceLocalStatus::hasConnectByLocal;
        break;
    case Outcome::hasConnectByOther:
        device.localStatus = DeviceLocalStatus::hasConnectByOther;
        break;
    }
    if (verdict.setsConnectByOther) {
        if (verdict.connectByOther && *verdict.connectByOther < device.participantsInfo.size())
            device.connectByOtherInfo = device.participantsInfo[*verdict.connectByOther];
        else
            device.connectByOtherInfo.reset();
    }
}

std::shared_ptr<DeviceModel> SpiltHomeDeviceData::defaultDevice(const std::vector<std::shared_ptr<DeviceModel>>& list,
                                                                const std::optional<PreferenceValue>& userControlTime) {
    std::vector<std::shared_ptr<DeviceModel>> online;
    std::vector<std::shared_ptr<DeviceModel>> offline;
    for (const auto& device : list) {
        if (!device || isPhoneMacOrTV(device->platform))
            continue;
        (device->status.wrappedValue == DeviceStatus::connected ? online : offline).push_back(device);
    }
    if (online.size() == 1)
        return online.front();
    if (!online.empty())
        return mostRecentlyControlled(online, userControlTime);
    if (!offline.empty())
        return mostRecentlyControlled(offline, userControlTime);
    return nullptr;
}

std::shared_ptr<DeviceModel> SpiltHomeDeviceData::defaultDevice(const std::vector<std::shared_ptr<DeviceModel>>& list) {
    std::optional<PreferenceValue> times;
    if (auto preferences = Preferences::standard())
        times = preferences->value("userControlTime");
    return defaultDevice(list, times);
}

void SpiltHomeDeviceData::selectDefaultDevice(const std::vector<std::shared_ptr<DeviceModel>>& list) {
    setCurrentSelectDevice(defaultDevice(list));
}

void SpiltHomeDeviceData::refetchRemoteDeviceList(bool postFailure) {
    if (!requests_.deviceList)
        return;
    const uint64_t generation = generation_;
    requests_.deviceList().observe([this, postFailure, generation](const Promise<DevicesResponse>::Result& result) {
        if (generation != generation_)
            return;
        if (const auto* error = std::get_if<Error>(&result)) {
            if (postFailure)
                post(NotificationName::homeDidGetDeviceListDidFailNotification, {{"error", *error}});
            Log::verbose("全局-全局数据-可用列表-数据更新了-失败");
            return;
        }
        applyDeviceList(std::get<DevicesResponse>(result));
    });
}

void SpiltHomeDeviceData::applyDeviceList(DevicesResponse reply) {
    getDeviceListData = std::move(reply);
    const auto& stored = *getDeviceListData;
    const auto& list = stored.bindedDevices;
    for (const auto& device : list) {
        if (!device)
            continue;
        if (stored.currentDevice && *stored.currentDevice)
            device->localDeviceID = (*stored.currentDevice)->deviceID;
        refreshLocalStatus(*device);
    }
    if (stored.currentDevice && *stored.currentDevice && onCurrentDeviceInfo)
        onCurrentDeviceInfo(**stored.currentDevice);

    if (currentSelectDevice_) {
        std::shared_ptr<DeviceModel> same;
        for (const auto& device : list)
            if (device && device->deviceID == currentSelectDevice_->deviceID) {
                same = device;
                break;
            }
        setCurrentSelectDevice(same);
    } else {
        selectDefaultDevice(list);
    }

    post(NotificationName::homeUpdateCurrentDeviceNotification);
    if (currentSelectDevice_)
        Log::verbose("全局-全局数据-当前设备-数据更新了-" + currentSelectDevice_->deviceID + "-" +
                     currentSelectDevice_->alias);
    post(NotificationName::homeDidGetDeviceListDidSuccessNotification);
    Log::verbose("全局-全局数据-可用列表-数据更新了-成功");
    checkWakeOnLanTasks();

    if (!hasReportedDeviceListNewUI) {
        const auto count = static_cast<int64_t>(getDeviceListData->bindedDevices.size());
        StatisticsEvent::report("show_ready_device_list_newUI", {{"count_num", Morvith::AnyValue(count)}});
        Log::info("全局-埋点-上报设备列表展示事件，设备数量: " + std::to_string(count));
        hasReportedDeviceListNewUI = true;
    }
}

void SpiltHomeDeviceData::refetchMyAllDeviceList(bool postFailure) {
    if (!requests_.myDeviceList)
        return;
    const uint64_t generation = generation_;
    requests_.myDeviceList().observe(
        [this, postFailure, generation](const Promise<MyDeviceListResponse>::Result& result) {
            if (generation != generation_)
                return;
            if (const auto* error = std::get_if<Error>(&result)) {
                if (postFailure)
                    post(NotificationName::homeDidGetMyDeviceListDidFailNotification, {{"error", *error}});
                return;
            }
            applyMyDeviceList(std::get<MyDeviceListResponse>(result));
        });
}

void SpiltHomeDeviceData::applyMyDeviceList(MyDeviceListResponse reply) {
    Log::verbose("全局-全局数据-全部列表-数据更新了");
    myDeviceListResponseData = std::move(reply);
    post(NotificationName::homeDidGetMyDeviceListDidSuccessNotification);
    const auto& data = *myDeviceListResponseData;
    const auto countPlatform = [](const std::vector<std::shared_ptr<DeviceModel>>& list, int64_t platform) {
        return static_cast<int64_t>(
            std::count_if(list.begin(), list.end(), [&](const auto& d) { return d && d->platform == platform; }));
    };
    StatisticsEvent::report(
        "show_device_manage_list",
        {{"count_num", Morvith::AnyValue(static_cast<int64_t>(data.mobileDevices.size() + data.desktopDevices.size()))},
         {"type_num", Morvith::AnyValue(countPlatform(data.mobileDevices, 2))},
         {"state_num", Morvith::AnyValue(countPlatform(data.mobileDevices, 3))},
         {"content_num", Morvith::AnyValue(countPlatform(data.desktopDevices, 4))}});
}

void SpiltHomeDeviceData::fetchDeviceDetail(const std::string& deviceID, DetailCompletion completion) {
    if (!requests_.deviceDetail)
        return;
    requests_.deviceDetail(deviceID).observe(
        [this, deviceID, completion](const Promise<DataResponse<DeviceDetailResponse>>::Result& result) {
            if (const auto* error = std::get_if<Error>(&result)) {
                if (completion)
                    completion(std::nullopt, *error);
                return;
            }
            const auto& reply = std::get<DataResponse<DeviceDetailResponse>>(result);
            allDeviceDetail[deviceID] = reply;
            if (completion)
                completion(reply, std::nullopt);
        });
}

bool SpiltHomeDeviceData::isDeviceFree(const DeviceModel& device) const {
    if (device.isCurrent || !device.participantsInfo.empty())
        return false;
    if (!myDeviceListResponseData)
        return true;
    for (const auto* list : {&myDeviceListResponseData->mobileDevices, &myDeviceListResponseData->desktopDevices,
                             &myDeviceListResponseData->tvDevices}) {
        for (const auto& other : *list) {
            if (!other)
                continue;
            for (const auto& participant : other->participantsInfo)
                if (participant.deviceId == device.deviceID)
                    return false;
        }
    }
    return true;
}

void SpiltHomeDeviceData::updateWakeOnLanRecord(const std::shared_ptr<DeviceModel>& device, std::optional<double> date,
                                                std::optional<WakeOnLanReqModel> reqModel) {
    if (!device)
        return;
    const std::string id = device->deviceID;
    if (!date) {
        wakeOnLanData.erase(id);
        // Held here: the check may end the record again, which must not free the task under itself.
        if (auto found = wakeOnLanTrackTaskMap.find(id); found != wakeOnLanTrackTaskMap.end()) {
            const auto task = found->second;
            task->checkWakeOnlanStatus();
        }
        return;
    }
    wakeOnLanData[id] = *date;
    if (auto found = wakeOnLanTrackTaskMap.find(id); found != wakeOnLanTrackTaskMap.end()) {
        found->second->invalidate();
        wakeOnLanTrackTaskMap.erase(found);
    }
    WakeOnLanTrackTask::Host host;
    host.device = [this](const std::string& deviceId) -> std::shared_ptr<DeviceModel> {
        if (!getDeviceListData)
            return nullptr;
        for (const auto& listed : getDeviceListData->bindedDevices)
            if (listed && listed->deviceID == deviceId)
                return listed;
        return nullptr;
    };
    host.endRecord = [this](const std::shared_ptr<DeviceModel>& online) {
        updateWakeOnLanRecord(online, std::nullopt);
    };
    auto task = std::make_shared<WakeOnLanTrackTask>(id, std::move(host));
    task->wakeOnlanDate = *date;
    task->wakeOnLanReqModel = std::move(reqModel);
    wakeOnLanTrackTaskMap[id] = std::move(task);
}

void SpiltHomeDeviceData::checkWakeOnLanTasks() {
    std::vector<std::shared_ptr<WakeOnLanTrackTask>> tasks;
    for (const auto& [id, task] : wakeOnLanTrackTaskMap)
        tasks.push_back(task);
    for (const auto& task : tasks)
        task->checkWakeOnlanStatus();
}

void SpiltHomeDeviceData::clearData() {
    ++generation_;
    currentSelectDevice_.reset();
    getDeviceListData.reset();
    myDeviceListResponseData.reset();
    hasReportedDeviceListNewUI = false;
    wakeOnLanData.clear();
    for (const auto& [id, task] : wakeOnLanTrackTaskMap)
        task->invalidate();
    wakeOnLanTrackTaskMap.clear();
}
