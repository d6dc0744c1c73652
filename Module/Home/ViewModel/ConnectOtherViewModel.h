#pragma once

#include "Common/Common/StatisticsEvent/StatisticsParam.h"
#include "Common/Storage/Network/Response/JoinRoomResponse.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ControlWindowControllerRef;
class ControllerConnectRoom;

// What joining another device by its code asks of the service and the running program.
struct ConnectOtherEnvironment {
    std::function<Promise<JoinRoomResponse>(const std::string& connectID, const std::string& code)> joinByCode;
    // Nothing known counts as unreachable.
    std::function<bool()> networkReachable;
    // The program's open control windows.
    std::function<std::vector<std::shared_ptr<ControlWindowControllerRef>>()> controlWindows;
    // Makes a control window, adds it to the program's list, starts its session and brings it forward.
    std::function<void(const ConnectDeviceInput& input)> openControlWindow;
    // The room the session is to use, already given the join's token so the session does not join a second time.
    std::function<std::weak_ptr<ControllerConnectRoom>(const std::string& connectID, const std::string& code,
                                                       const JoinRoomResponse& reply)>
        room;
    std::function<void(std::string_view eventId, const std::vector<StatisticsParam>& params,
                       const std::optional<Error>& error)>
        dataEvent;
};

// The connect panel's attempt to take control of another device by its code and access password: the duplicate
// check, the join, the control window and the history, or the message to show. One attempt at a time: a second
// request while one runs would pass the duplicate check too and open a second window. Main thread.
class ConnectOtherViewModel final : public std::enable_shared_from_this<ConnectOtherViewModel> {
public:
    // The service, the reachability probe, the room and the analytics are set; the windows are installed by the
    // program, empty until then.
    [[nodiscard]] static ConnectOtherEnvironment& programEnvironment();
    [[nodiscard]] static std::shared_ptr<ConnectOtherViewModel>
    make(ConnectOtherEnvironment environment = programEnvironment());

    std::function<void()> hideError;
    // Nothing shows the panel's own wrong-code text.
    std::function<void(const std::optional<std::string>& message)> showError;
    std::function<void()> showLoading;
    std::function<void()> hideLoading;
    // The control window is up: whatever holds the panel steps aside.
    std::function<void()> didConnect;

    [[nodiscard]] bool isConnecting() const { return connecting_; }
    // Both texts as the fields show them, grouping blanks included. Does nothing while an attempt runs.
    void connect(const std::string& shownCode, const std::string& shownPassword);

    // What a failed join shows.
    [[nodiscard]] static std::string failureMessage(const Error& error, bool networkReachable);

private:
    explicit ConnectOtherViewModel(ConnectOtherEnvironment environment);
    [[nodiscard]] bool hasControlWindow(const std::string& connectID) const;
    void joined(const JoinRoomResponse& reply, const std::string& shownCode, const std::string& connectID,
                const std::string& code);
    void failed(const Error& error, const std::string& connectID);
    void event(std::string_view id, std::vector<StatisticsParam> params = {},
               const std::optional<Error>& error = std::nullopt) const;
    void finishAttempt();

    ConnectOtherEnvironment environment_;
    bool connecting_ = false;
};
