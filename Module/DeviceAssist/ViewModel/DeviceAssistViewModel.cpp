#include "Module/DeviceAssist/ViewModel/DeviceAssistViewModel.h"

#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Module/DeviceAssist/Manager/AssistanceHistoryManager.h"
#include "Platform/Reachability.h"
#include "Resources/Localizable.h"

#include <algorithm>

namespace {

constexpr std::int64_t kRemotePlatform = 4;

} // namespace

DeviceAssistViewModel::DeviceAssistViewModel(DeviceAssistEnvironment environment)
    : environment_(std::move(environment)) {}

DeviceAssistEnvironment& DeviceAssistViewModel::programEnvironment() {
    static DeviceAssistEnvironment environment;
    return environment;
}

void DeviceAssistViewModel::startAssistance(const std::string& deviceId, const std::string& code) {
    if (environment_.focusControlWindow && environment_.focusControlWindow(deviceId))
        return;
    deviceId_ = deviceId;
    deviceCode_ = code;
    room_ = ControllerRoomManager::shared().assistRoom(deviceId, code);
    if (auto page = containerController.lock())
        page->setConnecting(true);

    RoomDelegateRef self;
    self.streamer = shared_from_this();
    std::weak_ptr<DeviceAssistViewModel> weak = weak_from_this();
    std::weak_ptr<ControllerConnectRoom> loggingIn = room_;
    (void)room_->loginRoom(false, self)
        .done([weak, loggingIn, deviceId](uint64_t handle) {
            auto model = weak.lock();
            auto room = loggingIn.lock();
            if (!model || !room || handle == 0 ||
                room->roomConnectionState() != streamer::ConnectionControllerRoomState::loggedIn)
                return;
            model->assistRoomDidLogin(deviceId);
        })
        .catchError([weak](const Error& error) {
            if (auto model = weak.lock())
                model->loginFailed(error);
        });
}

void DeviceAssistViewModel::streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state,
                                                                  int32_t, uint64_t) {
    switch (state) {
    case streamer::ConnectionControllerRoomState::logOut:
        resetConnectingState();
        break;
    case streamer::ConnectionControllerRoomState::loggedIn:
        if (deviceId_)
            assistRoomDidLogin(*deviceId_);
        break;
    default:
        break;
    }
}

void DeviceAssistViewModel::assistRoomDidLogin(const std::string& deviceId) {
    // From here on only the session listens to the room.
    if (room_)
        room_->unregisterDelegate(this);
    resetConnectingState();
    showControlWindow(deviceId);
    const auto userId = environment_.userId ? environment_.userId() : std::nullopt;
    if (userId)
        AssistanceHistoryManager::addHistory(deviceId, deviceCode_, *userId);
    if (auto page = containerController.lock())
        page->historyDidChange(userId && AssistanceHistoryManager::hasHistory(*userId));
}

void DeviceAssistViewModel::resetConnectingState() {
    if (auto page = containerController.lock())
        page->setConnecting(false);
}

void DeviceAssistViewModel::showControlWindow(const std::string& deviceId) {
    if (environment_.focusControlWindow && environment_.focusControlWindow(deviceId))
        return;
    ConnectDeviceInput input;
    input.roomManager = ControllerRoomManager::shared().room(deviceId);
    input.deviceId = deviceId;
    input.deviceInfo = std::make_shared<DeviceModel>(deviceId, "", DeviceStatus::connected,
                                                     std::vector<ParticipantsInfo>{}, "", kRemotePlatform);
    input.enterSource = EnterSourceType::assistance;
    input.forceJoin = false;
    input.connectType = ControllerConnectRoomType::assist;
    if (environment_.openControlWindow)
        environment_.openControlWindow(input);
}

void DeviceAssistViewModel::loginFailed(const Error& error) {
    resetConnectingState();
    const auto alert = failureAlert(error, Reachability::isNetworkReachable());
    if (environment_.showAlert)
        environment_.showAlert(alert.title, alert.message);
    Log::error("❌ refetchToken Error:" + error.description());
}

DeviceAssistViewModel::Alert DeviceAssistViewModel::failureAlert(const Error& error, bool networkReachable) {
    Alert alert{Localizable::LoginView::tips(), error.description()};
    // Any failure of the transport, not only one kind, means the service was never reached.
    if (!networkReachable || error.is(HTTPClientError::domain))
        alert = {Localizable::Assistance::Network::title(), Localizable::Assistance::Network::desc()};
    if (const auto* api = APIError::from(error)) {
        if (auto code = api->code())
            alert.message = api->msg() ? *api->msg() : "连接异常，错误码：" + std::to_string(*code);
    }
    // A sentence that already ends (our English texts end in ".") gets no second stop.
    constexpr std::string_view kEnds[] = {"。", ".", "!", "?"};
    if (std::ranges::none_of(kEnds, [&](std::string_view end) { return alert.message.ends_with(end); }))
        alert.message += "。";
    return alert;
}
