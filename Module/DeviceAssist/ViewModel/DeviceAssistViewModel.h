#pragma once

#include "Bridge/StreamerDelegate.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Platform/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ControllerConnectRoom;

// The assistance page as its model drives it.
class DeviceAssistPage {
public:
    virtual ~DeviceAssistPage() = default;
    // True shows the spinner in place of the start button's title.
    virtual void setConnecting(bool connecting) = 0;
    // A partner was recorded: rebuild the history list and show its button only when asked to.
    virtual void historyDidChange(bool showHistoryButton) = 0;
};

// What the model asks of the running program.
struct DeviceAssistEnvironment {
    // Brings an open control window of the device forward; false when there is none.
    std::function<bool(const std::string& deviceId)> focusControlWindow;
    // Makes a control window, adds it to the program's list, starts its session and brings it forward.
    std::function<void(const ConnectDeviceInput& input)> openControlWindow;
    // An alert sheet on the key window; nothing without one.
    std::function<void(const std::string& title, const std::string& message)> showAlert;
    // The signed-in user's id.
    std::function<std::optional<std::string>()> userId;
};

// The model behind the assistance page's start button: an assistance room for the id and code, its login, then a
// control window on it and the partner in the history. Main thread only; held through a shared pointer because
// the room keeps it weakly as its delegate.
class DeviceAssistViewModel final : public StreamerDelegate,
                                    public std::enable_shared_from_this<DeviceAssistViewModel> {
public:
    struct Alert {
        std::string title;
        std::string message;
    };

    explicit DeviceAssistViewModel(DeviceAssistEnvironment environment);

    // The control-window half of the environment, installed by the program for the pages it builds.
    static DeviceAssistEnvironment& programEnvironment();

    std::weak_ptr<DeviceAssistPage> containerController;

    void startAssistance(const std::string& deviceId, const std::string& code);

    void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t errorCode,
                                               uint64_t handle) override;

    // The alert a failed start shows.
    [[nodiscard]] static Alert failureAlert(const Error& error, bool networkReachable);

    [[nodiscard]] const std::optional<std::string>& deviceId() const { return deviceId_; }
    [[nodiscard]] const std::optional<std::string>& deviceCode() const { return deviceCode_; }
    [[nodiscard]] const std::shared_ptr<ControllerConnectRoom>& room() const { return room_; }

private:
    void assistRoomDidLogin(const std::string& deviceId);
    void resetConnectingState();
    void showControlWindow(const std::string& deviceId);
    void loginFailed(const Error& error);

    DeviceAssistEnvironment environment_;
    std::optional<std::string> deviceId_;
    std::optional<std::string> deviceCode_;
    std::shared_ptr<ControllerConnectRoom> room_;
};
