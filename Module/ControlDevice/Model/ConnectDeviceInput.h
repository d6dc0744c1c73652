#pragma once

#include "Common/ControllerRoom/ControllerConnectRoomType.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Module/ControlDevice/Model/EnterSourceType.h"
#include "Module/ControlDevice/Model/LaunchAppInfo.h"
#include "Module/ControlDevice/Model/ShowAppInfo.h"

#include <memory>
#include <optional>
#include <string>

class ControllerConnectRoom;

// What a page asks of a control session: the device, its connection room, the entry point, whether to take the
// device over, and an application to start once connected. A plain value, copied where it goes.
struct ConnectDeviceInput {
    // Taken from the room registry when the page builds the input; the registry owns the room.
    std::weak_ptr<ControllerConnectRoom> roomManager;
    std::optional<JoinRoomResponse> roomInfo;
    std::optional<std::string> deviceId;
    // Stands in for the device id as the settings key and in analytics when there is no device id.
    std::optional<std::string> sharedId;
    std::optional<std::string> connectID;
    std::optional<LaunchAppInfo> launchAppInfo;
    std::optional<ShowAppInfo> showAppInfo;
    std::shared_ptr<DeviceModel> deviceInfo;
    EnterSourceType enterSource = EnterSourceType::desktop;
    // Absent counts as false.
    std::optional<bool> forceJoin;
    std::shared_ptr<DeviceModel> localDeviceInfo;
    ControllerConnectRoomType connectType = ControllerConnectRoomType::control;
};
