#include "Common/ControllerRoom/ControllerRoomManager.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"

#include <vector>

ControllerRoomManager& ControllerRoomManager::shared() {
    static ControllerRoomManager manager;
    return manager;
}

ControllerRoomManager::ControllerRoomManager()
    : logOutObservation_(NotificationCenter::defaultCenter().observe(
          NotificationName::didLogOutNotification, nullptr, &DispatchQueue::main(),
          [](const Notification&) { ControllerRoomManager::shared().signOut(); })) {}

void ControllerRoomManager::switchTo(const std::string& deviceId) {
    // The fields are compared, not the argument: a selection already switched to is not handled twice.
    if (currentSelectDeviceId == currentConnectDeviceId)
        return;
    currentConnectDeviceId = deviceId;
    Log::info("🕹️ ControllerRoomManager - switchTo :" + deviceId);
    if (deviceId.empty())
        return;

    for (const auto& [otherId, otherRoom] : connectRoomMap) {
        if (otherId != deviceId && !otherRoom->isInUse())
            otherRoom->exitRoom("switch device");
    }
    auto& selected = connectRoomMap[deviceId];
    if (!selected)
        selected = ControllerConnectRoom::make(deviceId, ControllerConnectRoomType::control, std::nullopt);
    // Logged in in the background: a window opened later finds the room ready and only connects.
    (void)selected->loginRoom(false, nullptr);
}

std::shared_ptr<ControllerConnectRoom> ControllerRoomManager::assistRoom(const std::string& deviceId,
                                                                         const std::string& assistPassCode) {
    removeAllNotRegisterAssistRoom();
    if (auto found = connectRoomMap.find(deviceId); found != connectRoomMap.end()) {
        found->second->setAssistPassCode(assistPassCode);
        return found->second;
    }
    auto created = ControllerConnectRoom::make(deviceId, ControllerConnectRoomType::assist, assistPassCode);
    connectRoomMap[deviceId] = created;
    return created;
}

void ControllerRoomManager::removeAllNotRegisterAssistRoom() {
    std::vector<std::string> deviceIds;
    for (const auto& entry : connectRoomMap)
        deviceIds.push_back(entry.first);
    for (const auto& deviceId : deviceIds) {
        auto found = connectRoomMap.find(deviceId);
        if (found == connectRoomMap.end())
            continue;
        auto candidate = found->second;
        if (candidate->connectType() != ControllerConnectRoomType::assist || candidate->isInUse())
            continue;
        Log::debug("🕹️ ControllerRoomManager- removeAllNotRegisterAssistRoom " + deviceId);
        candidate->exitRoom("remove All Not Register AssistRoom");
        connectRoomMap.erase(deviceId);
    }
}

std::shared_ptr<ControllerConnectRoom> ControllerRoomManager::room(const std::string& deviceId) const {
    auto found = connectRoomMap.find(deviceId);
    return found == connectRoomMap.end() ? nullptr : found->second;
}

void ControllerRoomManager::signOut() {
    currentSelectDeviceId.reset();
    currentConnectDeviceId.reset();
    auto rooms = std::move(connectRoomMap);
    connectRoomMap.clear();
    for (const auto& [deviceId, room] : rooms)
        room->exitRoom("didLogOut");
}
