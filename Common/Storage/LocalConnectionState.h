#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The local connection state of a device of the account, as the device pages show it: offline, free,
// controlled from a control window of this computer, or controlled by another client. DeviceModel's
// getLocaStatus() applies the verdict to its localStatus and connectByOtherInfo.
namespace LocalConnectionState {

enum class Outcome { online, offline, hasConnectByLocal, hasConnectByOther };

struct Verdict {
    Outcome status = Outcome::online;
    // Whether connectByOtherInfo changes; when it does, the index of the participant it becomes (none: cleared).
    bool setsConnectByOther = false;
    std::optional<std::size_t> connectByOther;

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

// The session device id of each open control window, in window order (nothing for a window without one).
using ControlWindowDeviceIds = std::function<std::vector<std::optional<std::string>>()>;

// `connected`: the service reports the device connected; `participantDeviceIds`: the device ids of its
// controllers, in order; `localDeviceID`: this computer's device id; `deviceID`: the device's own id.
[[nodiscard]] Verdict decide(bool connected, const std::vector<std::string>& participantDeviceIds,
                             const std::string& localDeviceID, const std::string& deviceID,
                             const ControlWindowDeviceIds& controlWindows);

// The application delegate installs the walk over its control windows; until then there are none.
void setControlWindowDeviceIds(ControlWindowDeviceIds provider);
[[nodiscard]] ControlWindowDeviceIds controlWindowDeviceIds();

// Closes the first open control window whose session is with a device; false when there is none. The application
// delegate installs it; until then nothing is closed.
using ControlWindowCloser = std::function<bool(const std::string& deviceId)>;
void setControlWindowCloser(ControlWindowCloser closer);
bool closeControlWindow(const std::string& deviceId);

} // namespace LocalConnectionState
