#pragma once

#include "Module/Room/TriggerUploadLogRespon.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What the home connection's push messages make other parts of the program do: the log upload of the application
// delegate, the silent upgrade of an open session, the message centre's unread count and the wake-on-LAN sender.
// The application installs them; an action not installed does nothing.
struct HomePushActions {
    std::function<void(const TriggerUploadLogRespon&)> uploadLogFiles;
    // Whether an open control window has a session with this device id.
    std::function<bool(const std::string& deviceId)> hasSessionForDevice;
    // Hands the upgrade's result to that session's silent upgrade.
    std::function<void(const std::string& deviceId, std::optional<int64_t> result)> finishSilentUpgrade;
    std::function<void()> fetchUnreadCount;
    std::function<void(const std::string& ipAddress, const std::string& subnetMask, const std::string& mac)>
        sendMagicPacketToBroadcast;

    // Decodes one push text of a home connection and carries out what it asks with the installed actions. True
    // when the owner should reload its home: text that does not decode, and every push but the log upload and
    // those missing what they need.
    [[nodiscard]] bool dispatch(const std::string& text) const;

    [[nodiscard]] static HomePushActions& shared();
};
