#include "Module/Home/ViewModel/ConnectOtherViewModel.h"

#include "Common/Common/ShellWindow.h"
#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Module/Home/View/RemoteHelp/RemoteCodeHistory.h"
#include "Module/Home/View/RemoteHelp/RemoteHelpNumberRules.h"
#include "Platform/Reachability.h"
#include "Resources/Localizable.h"

ConnectOtherEnvironment& ConnectOtherViewModel::programEnvironment() {
    static ConnectOtherEnvironment environment = [] {
        ConnectOtherEnvironment e;
        e.joinByCode = [](const std::string& connectID, const std::string& code) {
            return RoomServiceRequest::send(API::joinShareRoomByConnectID(connectID, code));
        };
        e.networkReachable = [] { return Reachability::isNetworkReachable(); };
        e.room = [](const std::string& connectID, const std::string& code, const JoinRoomResponse& reply) {
            // Keyed by the code, as an assistance room: a join after the token expired asks by code again.
            auto room = ControllerRoomManager::shared().assistRoom(connectID, code);
            room->fetchTokenSuccess(reply);
            return std::weak_ptr<ControllerConnectRoom>(room);
        };
        e.dataEvent = [](std::string_view id, const std::vector<StatisticsParam>& params,
                         const std::optional<Error>& error) {
            DataEvent(id, params, StatisticsEvent::errorInfo(error));
        };
        return e;
    }();
    return environment;
}

std::shared_ptr<ConnectOtherViewModel> ConnectOtherViewModel::make(ConnectOtherEnvironment environment) {
    return std::shared_ptr<ConnectOtherViewModel>(new ConnectOtherViewModel(std::move(environment)));
}

ConnectOtherViewModel::ConnectOtherViewModel(ConnectOtherEnvironment environment)
    : environment_(std::move(environment)) {}

void ConnectOtherViewModel::connect(const std::string& shownCode, const std::string& shownPassword) {
    if (connecting_)
        return;
    if (hideError)
        hideError();
    event("connect_new_device");
    if (showLoading)
        showLoading();
    const std::string connectID = RemoteHelpNumberRules::withoutBlanks(shownCode);
    const std::string code = RemoteHelpNumberRules::withoutBlanks(shownPassword);
    event("connect_other_device", {{StatisticParamKey{"connect_id"}, connectID}});

    if (hasControlWindow(connectID)) {
        if (hideLoading)
            hideLoading();
        if (showError)
            showError(Localizable::HomeView::RemoteHelp::connectExist());
        return;
    }
    if (!environment_.joinByCode)
        return;
    connecting_ = true;
    std::weak_ptr<ConnectOtherViewModel> weak = weak_from_this();
    environment_.joinByCode(connectID, code)
        .observe([weak, shownCode, connectID, code](const Promise<JoinRoomResponse>::Result& result) {
            auto self = weak.lock();
            if (!self)
                return;
            if (result.index() == 0)
                self->joined(std::get<0>(result), shownCode, connectID, code);
            else
                self->failed(std::get<1>(result), connectID);
        });
}

bool ConnectOtherViewModel::hasControlWindow(const std::string& connectID) const {
    if (!environment_.controlWindows)
        return false;
    for (const auto& window : environment_.controlWindows()) {
        if (window && window->hasConnectManager() && window->connectID() == connectID)
            return true;
    }
    return false;
}

void ConnectOtherViewModel::joined(const JoinRoomResponse& reply, const std::string& shownCode,
                                   const std::string& connectID, const std::string& code) {
    finishAttempt();
    // The code as it was sent, not whatever the field holds by now.
    RemoteCodeHistory::save(shownCode);
    ConnectDeviceInput input;
    if (environment_.room)
        input.roomManager = environment_.room(connectID, code, reply);
    input.roomInfo = reply;
    input.sharedId = reply.shareId;
    input.connectID = connectID;
    input.enterSource = EnterSourceType::desktop;
    input.connectType = ControllerConnectRoomType::control;
    if (environment_.openControlWindow)
        environment_.openControlWindow(input);
    if (didConnect)
        didConnect();
    event("connect_other_device_success", {{StatisticParamKey{"connect_id"}, connectID}});
}

void ConnectOtherViewModel::failed(const Error& error, const std::string& connectID) {
    finishAttempt();
    event("connect_other_device_fail", {{StatisticParamKey{"connect_id"}, connectID}}, error);
    const bool reachable = environment_.networkReachable && environment_.networkReachable();
    Log::error("远程协助-连接失败-" + error.description());
    if (showError)
        showError(failureMessage(error, reachable));
}

std::string ConnectOtherViewModel::failureMessage(const Error& error, bool networkReachable) {
    // A transport failure of any kind means no reply came from the service.
    if (!networkReachable || error.is(HTTPClientError::domain))
        return Localizable::Error::networkNotAvailable();
    return error.description();
}

void ConnectOtherViewModel::event(std::string_view id, std::vector<StatisticsParam> params,
                                  const std::optional<Error>& error) const {
    if (environment_.dataEvent)
        environment_.dataEvent(id, params, error);
}

void ConnectOtherViewModel::finishAttempt() {
    connecting_ = false;
    if (hideLoading)
        hideLoading();
}
