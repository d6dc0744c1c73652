#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"

#include "Bridge/StreamerError.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/RoomAnalytics.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Module/Room/HomePushActions.h"
#include "Platform/Clock.h"
#include "Platform/NotificationCenter.h"

std::shared_ptr<SpiltHomeConnectionViewModel> SpiltHomeConnectionViewModel::make() {
    std::shared_ptr<SpiltHomeConnectionViewModel> model(new SpiltHomeConnectionViewModel);
    model->observeConnectivity();
    model->startConnect();
    return model;
}

SpiltHomeConnectionViewModel::SpiltHomeConnectionViewModel() : streamer_(StreamerManager::share()) {}

SpiltHomeConnectionViewModel::~SpiltHomeConnectionViewModel() = default;

void SpiltHomeConnectionViewModel::setState(SpiltHomeConnectionState state) {
    state_ = state;
    connectionState = state;
}

void SpiltHomeConnectionViewModel::setCountdown(int64_t value) {
    countdown_ = value;
    autoReconnectCount = std::optional<int64_t>(value);
}

void SpiltHomeConnectionViewModel::stopTimers() {
    connectRecordTimer_.reset();
    connectRecordCount_ = 0;
    autoReconnectTimer_.reset();
    setCountdown(kReconnectCountdown);
}

void SpiltHomeConnectionViewModel::startConnect() {
    // Signed out: nothing may bring the room back.
    if (closed_ || !shouldReconnect_)
        return;
    RoomAnalytics::send({"connect_signaling", {}, std::nullopt});
    shouldReconnect_ = false;
    setState(SpiltHomeConnectionState::connecting);
    startRecord();
    Log::info("信令-创建房间-创建房间前");

    const std::weak_ptr<SpiltHomeConnectionViewModel> weak = weak_from_this();
    const uint64_t attempt = ++attempt_;
    roomRequested_ = true;
    RoomServiceRequest::send(API::createRoom())
        .observe([weak, attempt](const Promise<JoinRoomResponse>::Result& result) {
            auto self = weak.lock();
            if (!self)
                return;
            if (attempt == self->attempt_)
                self->roomRequested_ = false;
            if (const auto* response = std::get_if<JoinRoomResponse>(&result)) {
                self->createRoomSucceeded(*response, attempt);
                return;
            }
            if (attempt != self->attempt_ || self->closed_)
                return;
            const Error& error = std::get<Error>(result);
            Log::error("信令-创建房间-失败了-" + error.description());
            RoomAnalytics::send(
                {"connect_signaling_fail", {}, error, {{"customMessage", "create room fail (get token fail) "}}});
            const APIError* service = APIError::from(error);
            self->errorCode = std::optional<int64_t>(service ? service->serviceCode() : -1);
            self->shouldReconnect_ = true;
            self->setState(SpiltHomeConnectionState::error);
        });
}

void SpiltHomeConnectionViewModel::observeConnectivity() {
    const std::weak_ptr<SpiltHomeConnectionViewModel> weak = weak_from_this();
    auto changed = [weak](const Notification& n) {
        const bool* now = n.info<bool>("new");
        const bool* before = n.info<bool>("old");
        auto self = weak.lock();
        if (self && now && before && *now && !*before)
            self->networkReturned();
    };
    connectivity_ = NotificationCenter::defaultCenter().observe(NetworkMonitor::connectivityStatusChanged, nullptr,
                                                                &DispatchQueue::main(), std::move(changed));
}

void SpiltHomeConnectionViewModel::networkReturned() {
    // A request sent into the outage may wait on a connection that died with it, to its whole time-out; the
    // answer it may still get belongs to an attempt replaced here, and its room is destroyed when it comes.
    if (closed_ || !roomRequested_)
        return;
    Log::info("信令-创建房间-网络恢复，重新创建房间");
    shouldReconnect_ = true;
    startConnect();
}

void SpiltHomeConnectionViewModel::createRoomSucceeded(const JoinRoomResponse& response, uint64_t attempt) {
    const uint64_t handle = streamer_.createRoomWithToken(
        response.token, response.signalingList.value_or(std::vector<std::string>{}),
        response.wsConnectTimeoutMs.value_or(0), response.streamerRetryDeltaMs.value_or(0),
        response.reportToken.value_or(""), response.reportUrl.value_or(""), shared_from_this());
    // A reply for an attempt that was stopped or replaced: its room must not outlive it.
    if (closed_ || attempt != attempt_) {
        Log::info("信令-创建房间-已经停止了，销毁房间-" + std::to_string(handle));
        streamer_.destroyRoomForHandle(handle);
        return;
    }
    setState(SpiltHomeConnectionState::connecting);
    connectionHandle_ = handle;
    connectionHandleDestroyStatus_[handle] = false;
    Log::info("信令-创建房间-成功了-拿到handle-" + std::to_string(handle));
}

void SpiltHomeConnectionViewModel::startRecord() {
    stopTimers();
    const std::weak_ptr<SpiltHomeConnectionViewModel> weak = weak_from_this();
    connectRecordTimer_ = std::make_unique<Timer>(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->recordTick();
    });
    recordTick();
}

void SpiltHomeConnectionViewModel::recordTick() {
    ++connectRecordCount_;
    if (connectRecordCount_ >= kRecordLimit) {
        Log::info("信令-记录时长-当前:" + std::to_string(connectRecordCount_) +
                  "-超过:" + std::to_string(kRecordLimit));
        setState(SpiltHomeConnectionState::error);
        noticeReconnectSignaling();
        return;
    }
    switch (state_) {
    case SpiltHomeConnectionState::error:
        Log::info("信令-记录时长-没超" + std::to_string(kRecordLimit) + "秒，失败了，启动等待自动重连");
        noticeReconnectSignaling();
        break;
    case SpiltHomeConnectionState::normal:
        Log::info("信令-记录时长-没超" + std::to_string(kRecordLimit) + "秒，成功了");
        break;
    case SpiltHomeConnectionState::connecting:
        break;
    }
}

void SpiltHomeConnectionViewModel::noticeReconnectSignaling() {
    if (auto delegate = delegate_.lock())
        delegate->noticeReconnectSignaling();
    stopTimers();
    shouldReconnect_ = true;
    disconnectStreamer();
    autoReconnect();
}

void SpiltHomeConnectionViewModel::autoReconnect() {
    Log::info(std::string("信令-自动重连倒数-当前状态-shouldReconnect:") + (shouldReconnect_ ? "true" : "false") +
              ",connectionState:" + std::string(stateName(state_)));
    if (!shouldReconnect_ || state_ != SpiltHomeConnectionState::error || closed_)
        return;
    const std::weak_ptr<SpiltHomeConnectionViewModel> weak = weak_from_this();
    autoReconnectTimer_ = std::make_unique<Timer>(1.0, true, [weak] {
        if (auto self = weak.lock())
            self->reconnectTick();
    });
    reconnectTick();
}

void SpiltHomeConnectionViewModel::reconnectTick() {
    const int64_t elapsed = kReconnectCountdown - countdown_ + 1;
    if (kReconnectCountdown - elapsed >= 0)
        setCountdown(kReconnectCountdown - elapsed);
    if (elapsed >= kReconnectCountdown)
        startConnect();
}

void SpiltHomeConnectionViewModel::reconnect() {
    Log::info("信令-用户手动点击重连");
    stopTimers();
    shouldReconnect_ = true;
    disconnectStreamer();
    startConnect();
}

void SpiltHomeConnectionViewModel::windowAutoReconnect() {
    Log::info("信令-窗口恢复考虑是否需要重连-" + std::string(stateName(state_)));
    if (state_ == SpiltHomeConnectionState::error)
        reconnect();
}

void SpiltHomeConnectionViewModel::closeAll() {
    Log::info("信令-停止所有内容");
    closed_ = true;
    stopTimers();
    disconnectStreamer();
}

void SpiltHomeConnectionViewModel::disconnectStreamer() {
    Log::info("信令-销毁Streamer的房间-" + std::to_string(connectionHandle_));
    if (auto found = connectionHandleDestroyStatus_.find(connectionHandle_);
        found != connectionHandleDestroyStatus_.end() && found->second) {
        Log::info("信令-销毁Streamer的房间-已经销毁过了");
        return;
    }
    Log::info("信令-销毁Streamer的房间-正式销毁");
    streamer_.destroyRoomForHandle(connectionHandle_);
    connectionHandleDestroyStatus_[connectionHandle_] = true;
}

void SpiltHomeConnectionViewModel::streamerConnectionControlledRoomState(streamer::ConnectionControlledRoomState state,
                                                                         int32_t code, uint64_t handle) {
    if (handle != connectionHandle_ || closed_)
        return;
    using State = streamer::ConnectionControlledRoomState;
    switch (state) {
    case State::creating:
        Log::info("信令-streamer连接-creating状态");
        setState(SpiltHomeConnectionState::connecting);
        break;
    case State::created: {
        Log::info("信令-streamer连接-成功了");
        RoomAnalytics::send({"connect_signaling_success", {}, std::nullopt});
        setState(SpiltHomeConnectionState::normal);
        stopTimers();
        const double now = Clock::current().wallTime();
        if (now > streamerConnectSuccessTime_ + 1) {
            NotificationCenter::defaultCenter().post(NotificationName::refreshHomeData);
            streamerConnectSuccessTime_ = now;
        }
        break;
    }
    case State::lost:
    case State::kickOut:
        Log::info("信令-streamer连接-失败了-" + std::to_string(connectionHandle_) + "-" + std::to_string(handle) + "-" +
                  std::to_string(code) + "-" + std::to_string(int64_t(state)));
        streamerConnectError(code);
        break;
    default:
        break;
    }
}

void SpiltHomeConnectionViewModel::streamerConnectError(int32_t code) {
    std::optional<Error> error;
    if (auto engineError = StreamerError::make(code))
        error = engineError->toError();
    RoomAnalytics::send({"connect_signaling_fail", {}, error, {{"streamerError", "connect my room error"}}});
    shouldReconnect_ = true;
    setState(SpiltHomeConnectionState::error);
    errorCode = std::optional<int64_t>(code);
    if (connectRecordTimer_)
        return;
    Log::info("信令-streamer连接-失败了，并且没有在记录连接时长，可以启动自动连接流程");
    noticeReconnectSignaling();
}

void SpiltHomeConnectionViewModel::streamerPush(const std::string& text) {
    Log::info("被控-收到推送数据-" + text);
    if (!HomePushActions::shared().dispatch(text))
        return;
    if (auto delegate = delegate_.lock())
        delegate->connectStreamerPush(text);
}

void SpiltHomeConnectionViewModel::streamerDidReceiveEventReport(const std::string&, int32_t,
                                                                 const std::optional<std::string>&, int32_t) {}
