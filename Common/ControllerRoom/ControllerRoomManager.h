#pragma once

#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Platform/NotificationToken.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

// The owner of every connection room of the controlling side, one per device id, kept across sessions until
// sign-out. Main thread only.
class ControllerRoomManager final {
public:
    [[nodiscard]] static ControllerRoomManager& shared();

    // The home page selected a device (it sets currentSelectDeviceId first): idle rooms of other devices leave
    // their engine rooms, and the device's room logs in in the background.
    void switchTo(const std::string& deviceId);
    // The room of an assistance session with this device and device code.
    [[nodiscard]] std::shared_ptr<ControllerConnectRoom> assistRoom(const std::string& deviceId,
                                                                    const std::string& assistPassCode);
    // Drops the assistance rooms nobody uses.
    void removeAllNotRegisterAssistRoom();
    // The room of a device, if any.
    [[nodiscard]] std::shared_ptr<ControllerConnectRoom> room(const std::string& deviceId) const;

    std::map<std::string, std::shared_ptr<ControllerConnectRoom>> connectRoomMap;
    std::optional<std::string> currentSelectDeviceId;
    std::optional<std::string> currentConnectDeviceId;

    // Leaves and forgets every room, as sign-out does; tests start from an empty registry this way.
    void signOut();

private:
    ControllerRoomManager();

    NotificationToken logOutObservation_;
};
