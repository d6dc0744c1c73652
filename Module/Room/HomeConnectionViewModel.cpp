#include "Module/Room/HomeConnectionViewModel.h"

#include "Bridge/StreamerError.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/RetryPromise.h"
#include "Common/ControllerRoom/RoomAnalytics.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Module/Room/HomePushActions.h"
#include "Platform/Clock.h"
#include "Platform/NotificationCenter.h"
#include "Resources/Localizable.h"

namespace {

void replaceAll(std::string& text, std::string_view mark, const std::string& value) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}

} // namespace

std::shared_ptr<HomeConnectionViewModel> HomeConnectionViewModel::make() {
    std::shared_ptr<HomeConnectionViewModel> model(new HomeConnectionViewModel);
    model->startConnect();
    return model;
}

HomeConnectionViewModel::HomeConnectionViewModel() : streamer_(StreamerManager::share()) {}

HomeConnectionViewModel::~HomeConnectionViewModel() = default;

void HomeConnectionViewModel::setState(HomeConnectionState state) {
    state_ = state;
    connectionState = state;
}

std::string HomeConnectionViewModel::errorText(std::optional<int64_t> code, int64_t autoReconnectCount) {
    std::string text = Localizable::HomeView::TitleBar::SignalConnect::error();
    replaceAll(text, "{}", std::to_string(code.value_or(-1)));
    replaceAll(text, "[]", std::to_string(kReconnectCountdown - autoReconnectCount));
    return text;
}

void HomeConnectionViewModel::refreshErrorTips() {
    errorTips = errorText(errorCode_, autoReconnectCount_);
}

void HomeConnectionViewModel::stopRecordTimer() {
    connectRecordTimer_.reset();
    connectRecordCount_ = 0;
}

void HomeConnectionViewModel::stopReconnectTimer() {
    autoReconnectTimer_.reset();
    autoReconnectCount_ = 0;
}

void HomeConnectionViewModel::startConnect() {
    Log::verbose("信令-请求-启动入口");
    if (!shouldReconnect_) {
        Log::verbose("信令-请求-启动入口-不需要请求");
        return;
    }
    shouldReconnect_ = false;
    finshFirstCreating_ = false;
    // A start after a lost or refused room replaces it: the old one goes before the new one is asked for.
    if (connectionHandle_ != 0 && !isDestroyed(connectionHandle_))
        disconnectStreamer();
    const uint64_t generation = ++startGeneration_;
    RoomAnalytics::send({"connect_signaling", {}, std::nullopt});
    setState(HomeConnectionState::connecting);
    startRecord();
    Log::info("信令-开始创建房间");

    std::weak_ptr<HomeConnectionViewModel> weak = weak_from_this();
    retryPromise<JoinRoomResponse>(3, 4, nullptr, [] {
        return RoomServiceRequest::send(API::createRoom());
    }).observe([weak, generation](const Promise<JoinRoomResponse>::Result& result) {
        auto self = weak.lock();
        if (!self || generation != self->startGeneration_)
            return;
        if (result.index() == 0) {
            const JoinRoomResponse& response = std::get<0>(result);
            Log::verbose("信令-请求-创建房间成功了");
            self->setState(HomeConnectionState::connecting);
            self->connectionHandle_ = self->streamer_.createRoomWithToken(
                response.token, response.signalingList.value_or(std::vector<std::string>{}),
                response.wsConnectTimeoutMs.value_or(0), response.streamerRetryDeltaMs.value_or(0),
                response.reportToken.value_or(""), response.reportUrl.value_or(""), self);
            self->connectionHandleDestroyStatus_[self->connectionHandle_] = false;
            Log::info("信令-创建房间请求成功，并且拿到handle:" + std::to_string(self->connectionHandle_));
            return;
        }
        const Error& error = std::get<1>(result);
        Log::error("信令-创建房间请求失败:" + error.description());
        RoomAnalytics::send(
            {"connect_signaling_fail", {}, error, {{"customMessage", "create room fail (get token fail) "}}});
        const APIError* service = APIError::from(error);
        self->errorCode_ = service ? service->serviceCode() : -1;
        Log::verbose("信令-记录-生成错误码-" + std::to_string(*self->errorCode_));
        self->refreshErrorTips();
        self->shouldReconnect_ = true;
        self->setState(HomeConnectionState::error);
    });
}

void HomeConnectionViewModel::startRecord() {
    Log::verbose("信令-记录-开始走记录了");
    stopRecordTimer();
    stopReconnectTimer();
    refreshErrorTips();
    std::weak_ptr<HomeConnectionViewModel> weak = weak_from_this();
    connectRecordTimer_ = std::make_unique<Timer>(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->recordTick();
    });
}

void HomeConnectionViewModel::recordTick() {
    ++connectRecordCount_;
    Log::verbose("信令-记录-第几秒-" + std::to_string(connectRecordCount_));
    if (connectRecordCount_ >= kRecordLimit) {
        Log::verbose("信令-记录-超过15s秒了");
        setState(HomeConnectionState::error);
        startAutoReconnect();
        return;
    }
    switch (state_) {
    case HomeConnectionState::connecting:
        Log::verbose("信令-记录-没超15s秒，还在加载尼");
        break;
    case HomeConnectionState::normal:
        Log::verbose("信令-记录-没超15s秒，成功了");
        stopRecordTimer();
        break;
    case HomeConnectionState::error:
        Log::verbose("信令-记录-没超15s秒，失败了，启动等待流程");
        startAutoReconnect();
        break;
    }
}

void HomeConnectionViewModel::startAutoReconnect() {
    Log::info("信令-开启自动重连逻辑 state:" + std::string(stateName(state_)));
    if (auto delegate = delegate_.lock())
        delegate->noticeReconnectSignaling();
    stopReconnectTimer();
    refreshErrorTips();
    stopRecordTimer();
    shouldReconnect_ = true;
    autoReconnect();
}

void HomeConnectionViewModel::autoReconnect() {
    Log::info(std::string("信令-执行自动重连逻辑: should:") + (shouldReconnect_ ? "true" : "false") +
              " state:" + std::string(stateName(state_)));
    if (state_ == HomeConnectionState::normal) {
        stopReconnectTimer();
        refreshErrorTips();
        return;
    }
    if (!shouldReconnect_ || state_ != HomeConnectionState::error)
        return;
    disconnectStreamer();
    stopReconnectTimer();
    refreshErrorTips();
    std::weak_ptr<HomeConnectionViewModel> weak = weak_from_this();
    autoReconnectTimer_ = std::make_unique<Timer>(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->reconnectTick();
    });
}

void HomeConnectionViewModel::reconnectTick() {
    ++autoReconnectCount_;
    refreshErrorTips();
    Log::verbose("信令-自动-第几秒-" + std::to_string(autoReconnectCount_));
    if (autoReconnectCount_ >= kReconnectCountdown) {
        Log::verbose("信令-自动-够15s，开始连接");
        stopReconnectTimer();
        refreshErrorTips();
        startConnect();
    }
}

void HomeConnectionViewModel::reconnect() {
    Log::info("信令-用户手动点击重连");
    stopRecordTimer();
    stopReconnectTimer();
    refreshErrorTips();
    shouldReconnect_ = true;
    startConnect();
}

void HomeConnectionViewModel::windowAutoReconnect() {
    Log::info("信令-窗口自动重连-当前网络状态 " + std::string(stateName(state_)));
    if (state_ == HomeConnectionState::error)
        reconnect();
}

void HomeConnectionViewModel::closeAll() {
    Log::info("信令-记录-停止所有了");
    // A room the service is still being asked for is never made.
    ++startGeneration_;
    stopRecordTimer();
    stopReconnectTimer();
    refreshErrorTips();
    disconnectStreamer();
}

bool HomeConnectionViewModel::isDestroyed(uint64_t handle) const {
    const auto status = connectionHandleDestroyStatus_.find(handle);
    return status != connectionHandleDestroyStatus_.end() && status->second;
}

void HomeConnectionViewModel::disconnectStreamer() {
    Log::info("信令-销毁Streamer的房间-" + std::to_string(connectionHandle_));
    if (isDestroyed(connectionHandle_)) {
        Log::info("信令-销毁Streamer的房间-已经销毁过了");
        return;
    }
    Log::info("信令-销毁Streamer的房间-正式销毁");
    streamer_.destroyRoomForHandle(connectionHandle_);
    connectionHandleDestroyStatus_[connectionHandle_] = true;
}

void HomeConnectionViewModel::streamerConnectionControlledRoomState(streamer::ConnectionControlledRoomState state,
                                                                    int32_t errorCode, uint64_t handle) {
    using State = streamer::ConnectionControlledRoomState;
    // Reports still queued for a room this model has let go of would otherwise book its end on the new room.
    if (handle != connectionHandle_ || isDestroyed(handle))
        return;
    switch (state) {
    case State::creating:
        setState(HomeConnectionState::connecting);
        if (finshFirstCreating_) {
            // The engine re-creates the room by itself: the new attempt gets its own watch.
            Log::info("信令-连接-在重连了");
            startRecord();
        } else {
            finshFirstCreating_ = true;
            Log::info("信令-连接-第一次在连接");
        }
        break;
    case State::created: {
        Log::info("信令-连接-成功了");
        RoomAnalytics::send({"connect_signaling_success", {}, std::nullopt});
        setState(HomeConnectionState::normal);
        stopRecordTimer();
        stopReconnectTimer();
        refreshErrorTips();
        const double now = Clock::current().wallTime();
        if (now > streamerConnectSuccessTime_ + 1) {
            NotificationCenter::defaultCenter().post(NotificationName::refreshHomeData);
            streamerConnectSuccessTime_ = now;
        }
        break;
    }
    case State::lost:
    case State::kickOut: {
        Log::info("信令-连接-失败了-" + std::to_string(errorCode) + "-" + std::to_string(int64_t(state)));
        std::optional<Error> error;
        if (auto engineError = StreamerError::make(errorCode))
            error = engineError->toError();
        RoomAnalytics::send({"connect_signaling_fail", {}, error, {{"streamerError", "connect my room error"}}});
        shouldReconnect_ = true;
        setState(HomeConnectionState::error);
        errorCode_ = errorCode;
        Log::info("信令-记录-生成错误码-" + std::to_string(errorCode));
        refreshErrorTips();
        break;
    }
    default:
        break;
    }
}

void HomeConnectionViewModel::streamerDidReceiveEventReport(const std::string&, int32_t,
                                                            const std::optional<std::string>&, int32_t) {}

void HomeConnectionViewModel::streamerPush(const std::string& text) {
    Log::info("被控-收到推送数据-" + text);
    handlePush(text);
}

void HomeConnectionViewModel::handlePush(const std::string& text) {
    if (!HomePushActions::shared().dispatch(text))
        return;
    if (auto delegate = delegate_.lock())
        delegate->connectStreamerPush(text);
}
