#include "Common/Common/DeviceInfo.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Common/Tracker/TrackerLog+Events.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/JsonNode.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Input/InputManager.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/Model/VideoSettingTypes.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/Clock.h"
#include "Platform/NotificationCenter.h"
#include "Resources/LocalizedTable.h"

#include <cmath>
#include <limits>

namespace {

using RoomState = streamer::ConnectionControllerRoomState;
using PeerState = streamer::ConnectionPeerConnectionState;

// Viewport values are the engine's floats: anything not finite or beyond 32 bits reads as 0.
int32_t whole(float value) {
    if (!std::isfinite(value) || value >= float(std::numeric_limits<int32_t>::max()) ||
        value <= float(std::numeric_limits<int32_t>::min()))
        return 0;
    return static_cast<int32_t>(value);
}

double finiteOrZero(float value) {
    return std::isfinite(value) ? double(value) : 0;
}

bool perDeviceFlag(const std::map<std::string, bool>& values, const std::string& key) {
    auto found = values.find(key);
    return found == values.end() ? true : found->second;
}

} // namespace

bool ControlStreamerModel::ignoresConnectActions() const {
    return silentUpgrade_ && silentUpgrade_->checkIsNeedIgnoreConnectAction();
}

void ControlStreamerModel::streamerConnectionControllerRoomState(RoomState state, int32_t errorCode, uint64_t) {
    setConnectionRoomState(state);
    Log::info("控制页-房间状态-回来:" + std::to_string(int64_t(state)));
    if (errorCode != 0) {
        Log::info("控制页-房间状态-error:" + std::to_string(errorCode));
        ConnectErrorRecord::shared().errorType = ConnectErrorType::streamerError;
        ConnectErrorRecord::shared().errorCode = errorCode;
    }
    if (ignoresConnectActions())
        return;
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    switch (state) {
    case RoomState::kickOut:
        isKickOut = true;
        Log::info("控制页-房间状态-kickOut");
        if (room)
            room->exitRoom(std::string("connectionRoomState = .kickOut"), this);
        showConnectError(LocalizedTable::text("Control.State.disconnection"));
        return;
    case RoomState::logOut:
        Log::info("控制页-房间状态-logOut-needReconnect:" +
                  std::to_string(connectionPeerState_ ? int64_t(*connectionPeerState_) : -99));
        if (isKickOut) {
            Log::info("控制页-房间状态-logOut-needReconnect-isKickOut-can not reconnect");
            isKickOut = false;
            return;
        }
        reconnectOrGiveUp(true, errorCode);
        return;
    case RoomState::loggedIn:
        if (room && room->needWaitResultOfLoginRoom()) {
            Log::info("控制页-房间状态-loggedIn-进入房间成功");
            (void)startConnect();
        }
        return;
    case RoomState::unknown:
        Log::info("控制页-房间状态-unknown");
        return;
    case RoomState::loggingIn:
        return;
    }
}

void ControlStreamerModel::streamerConnectionControllerPeerState(PeerState state, int32_t errorCode, uint64_t) {
    setConnectionPeerState(state);
    Log::info("控制页-连接状态-回来:" + std::to_string(int64_t(state)));
    if (errorCode != 0) {
        Log::info("控制页-连接状态-error:" + std::to_string(errorCode));
        ConnectErrorRecord::shared().errorType = ConnectErrorType::streamerError;
        ConnectErrorRecord::shared().errorCode = errorCode;
    }
    if (ignoresConnectActions()) {
        Log::info("控制页-连接状态-在静默更新中");
        return;
    }
    auto owner = manager.lock();
    if (state == PeerState::connected) {
        Log::info("控制页-连接状态-peerConnected-连接成功");
        if (isFirstConnect) {
            rtcConnectStartTime = Clock::current().wallTime();
            isFirstConnect = false;
        }
        if (owner)
            owner->startUpdateInfo();
        if (isFirstDisplay && owner && owner->isNeedSentConnectDataEvent)
            reportPeerConnectedBeforeFirstFrame();
        if (isFirstDisplay)
            scheduleClipboardOffer();
        retryTime = 0;
        return;
    }
    if (state == PeerState::error) {
        Log::info("控制页-连接状态-peerError-needReconnect:" + std::to_string(int64_t(state)));
        if (isKickOut) {
            Log::info("控制页-连接状态-peerError-needReconnect-isKickOut-can not reconnect");
            isKickOut = false;
            return;
        }
        reconnectOrGiveUp(false, errorCode);
    }
}

void ControlStreamerModel::reconnectOrGiveUp(bool roomPath, int32_t errorCode) {
    const std::string prefix =
        roomPath ? "控制页-房间状态-logOut-retryTime：" : "控制页-连接状态-peerError-retryTime：";
    auto owner = manager.lock();
    // The window is closing: nothing reconnects and nothing more is shown.
    if (owner && owner->isEnding())
        return;
    if (retryTime <= kMaxRetry - 1 && NetworkMonitor::shared().isConnected()) {
        Log::info(prefix + std::to_string(retryTime) + " 少于5次，可以重连");
        startReconnect();
        if (owner)
            owner->reconnection();
        return;
    }
    const StatisticsErrorInfo failure{errorCode, "streamer Connect Error", std::nullopt};
    if (deviceId)
        ControlSessionAnalytics::dataEvent("show_connect_view_fail", {{"device_id", *deviceId}}, failure);
    else if (sharedId)
        ControlSessionAnalytics::dataEvent("show_connect_view_fail", {{"share_id", *sharedId}}, failure);
    if (roomPath)
        ControlSessionAnalytics::track(RemoteControlEvent(RemoteControlEvent::client_connect_fail{errorCode}));
    Log::info(prefix + std::to_string(retryTime) + " 超过5次，不可重连");
    const std::string message = LocalizedTable::formatted("Control.State.connectionError", std::to_string(errorCode));
    if (auto room = owner ? owner->roomManager() : nullptr)
        room->exitRoom(std::string(roomPath ? "connectionRoomState = .logOut for max five"
                                            : "connectionPeerState = peerError for max five"),
                       this);
    showConnectError(message);
}

void ControlStreamerModel::streamerDidReciveMediaTrackType(int64_t type, uint32_t) {
    auto owner = manager.lock();
    if (type == 0) {
        if (didReceiveVideoTrack)
            return;
        didReceiveVideoTrack = true;
        if (owner)
            owner->startVideoRender();
        return;
    }
    didReceiveAudioTrack = true;
    if (owner)
        owner->startAudioRender();
}

void ControlStreamerModel::streamerFrameChange(int32_t, int32_t, int32_t, uint32_t, streamer::ViewPortModel viewPort,
                                               uint64_t handle) {
    if (!ignoresConnectActions() && handle != silentUpgradeHandle) {
        Log::info("控制页-静默更新-streamerFrameChange-可以关闭loading");
        if (finisLoading)
            finisLoading();
    }
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    const auto screen = window ? window->screen() : std::nullopt;
    const auto containerSize = window ? window->renderContainerSize() : std::nullopt;
    if (!screen || !containerSize)
        return;
    const double scale = screen->backingScaleFactor;
    currentFrameSize = {finiteOrZero(viewPort.width), finiteOrZero(viewPort.height)};
    window->fitRenderView();
    Log::info("streamerFrameSizeChange width:" + std::to_string(viewPort.width) +
              " height:" + std::to_string(viewPort.height) + ",left:" + std::to_string(viewPort.left) +
              ",top:" + std::to_string(viewPort.top));
    Log::info("GLESViewContainer width:" + std::to_string(containerSize->width) +
              " height:" + std::to_string(containerSize->height));
    const auto renderSize = window->renderViewSize();
    Log::info("GLESView width:" + (renderSize ? std::to_string(renderSize->width) : std::string("nil")) +
              " height:" + (renderSize ? std::to_string(renderSize->height) : std::string("nil")));
    const bool controlPage = window->contentPage() == ControlDeviceWindowing::ContentPage::controlPage;
    if (controlPage) {
        if (auto inputSize = window->inputViewSize())
            Log::info("EventViewSize: width" + std::to_string(inputSize->width) +
                      ",height:" + std::to_string(inputSize->height) + ",scale:" + std::to_string(scale));
    }
    auto events = owner->controlEventManager();
    if (events)
        events->setConnectionHandle(owner->connectionHandle());
    NotificationCenter::defaultCenter().post("remoteFrameSizeDidChange", window->notificationObject(),
                                             {{"size", currentFrameSize}});
    if (isFirstDisplay)
        firstFrame();

    const auto stored = CustomVideoConfigStore::entry(owner->deviceKey());
    const int64_t renderMode = stored ? stored->renderMode : 0;
    if (InputManager* input = window->inputManager()) {
        if (renderMode == 1) {
            streamerOffsetTop = std::max(0, whole(viewPort.top));
            streamerOffsetLeft = std::max(0, whole(viewPort.left));
            input->setDisplayInfoForSize({currentFrameSize.width, currentFrameSize.height}, 1, scale);
        } else {
            streamerOffsetTop = whole(viewPort.top);
            streamerOffsetLeft = whole(viewPort.left);
            input->setDisplayInfoForSize({containerSize->width, containerSize->height}, 0, scale);
        }
        input->setDisplayClickableRegion(streamerOffsetTop, streamerOffsetLeft,
                                         {currentFrameSize.width, currentFrameSize.height});
    }
    if (controlPage) {
        Log::info("resetKeyboard");
        window->resetKeyboard();
    }
    if (events && !events->isTriggerLocalCombineKey())
        events->startKeyboardListen();
    isReconnecting = false;
}

void ControlStreamerModel::firstFrame() {
    auto owner = manager.lock();
    connectStartTime = Clock::current().wallTime();
    if (owner)
        owner->controlStateInfoModel.startTime = connectStartTime;
    if (deviceId) {
        ControlSessionAnalytics::dataEvent("show_connect_view_success", {{"device_id", *deviceId}});
        if (owner && owner->isNeedSentConnectDataEvent) {
            auto params = sessionParams();
            auto window = owner->containerWindowController();
            params.insert(params.begin(), {{"state", int64_t(1)}, {"device_id", *deviceId}});
            params.push_back(
                {"content4_string", std::to_string(activeCustomBitrate(owner->customVideoConfig).value_or(0))});
            params.push_back({"content5_string", std::to_string(window ? window->localScreenCount() : 0)});
            ControlSessionAnalytics::statistics("event_control_start", params);
        }
    } else if (sharedId) {
        ControlSessionAnalytics::dataEvent("show_connect_view_success", {{"share_id", *sharedId}});
    }
    isFirstDisplay = false;
    ControlSessionAnalytics::track(RemoteControlEvent(RemoteControlEvent::client_connect_success{}));
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (window)
        window->nudgePointer();
    if (auto events = owner ? owner->controlEventManager() : nullptr) {
        auto& storage = KeyValueStorageManager::shared();
        const std::string key = owner->deviceKey();
        events->setTriggerLocalCombineKey(perDeviceFlag(storage.triggerLocalShortcut.get(), key));
        events->setUseMacShortcut(perDeviceFlag(storage.useMacShortcut.get(), key));
    }
    Log::verbose("控制页-收到首帧了");
    recordUserControlTime();
    launchPendingApp();
    if (window)
        window->showTitleBar();
}

// "start_time", "state_string", "content_string", "duration", "content3_string", "source" of the start report.
std::vector<StatisticsParam> ControlStreamerModel::sessionParams() const {
    auto owner = manager.lock();
    const double now = Clock::current().wallTime();
    std::string version;
    if (owner && owner->deviceInfo && owner->deviceInfo->versionName)
        version = *owner->deviceInfo->versionName;
    return {{"start_time", static_cast<int64_t>(controlPanelViewShowTime * 1000)},
            {"state_string", owner ? owner->streamerVersion : std::string()},
            {"content_string", owner ? owner->sessionId : DeviceInfo::randomUUID()},
            {"duration", now - controlPanelViewShowTime},
            {"content3_string", version},
            {"source", std::string(rawValue(owner ? owner->enterSource : EnterSourceType::desktop))}};
}

void ControlStreamerModel::reportPeerConnectedBeforeFirstFrame() {
    std::vector<StatisticsParam> picked;
    for (auto& param : sessionParams()) {
        const auto& key = param.key.rawValue;
        if (key == "source" || key == "content_string" || key == "content3_string" || key == "state_string")
            picked.push_back(param);
    }
    ControlSessionAnalytics::statistics("event_control_p2p_before_1st_frame",
                                        {picked[3], picked[1], picked[2], picked[0]});
}

void ControlStreamerModel::streamerDidReceiveEventReport(const std::string&, int32_t,
                                                         const std::optional<std::string>& json, int32_t) {
    // Parsed and left: nothing in the report is used yet.
    if (json)
        (void)json::Document::parse(*json);
}
