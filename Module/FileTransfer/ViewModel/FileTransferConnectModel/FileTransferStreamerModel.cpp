/*
 * Drives one file-transfer session from the engine's room and peer states. Each state is stored
 * and turned into a loading text, then may start the connection, mark it as established, or count
 * as a failure that leads to a rebuild or to closing the window. The flags for kick-out, closing
 * and reconnecting are shared by both state handlers, so their order matters. The manager owns
 * this model and is held weakly; the room and window are fetched through it at each use and may be
 * missing.
 */
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"

#include "Bridge/StreamerManager.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Common/Tools/NetworkMonitor.h"
#include "Extension/Double+Text.h"
#include "Module/ControlDevice/Model/ControlDecodeCapabilityModel.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferViewControllerRef.h"
#include "Module/UIStyleSheet/UIAdaptor.h"
#include "Platform/Clock.h"
#include "Proto/ConnectOptionsBuilder.h"
#include "Resources/LocalizedTable.h"

#include <cstdio>

namespace {

using RoomState = streamer::ConnectionControllerRoomState;
using PeerState = streamer::ConnectionPeerConnectionState;

// Code 0 leaves the last recorded error in place, so an ordinary state change doesn't wipe the
// cause of an earlier failure.
void recordEngineError(int32_t errorCode) {
    if (errorCode == 0)
        return;
    ConnectErrorRecord::shared().errorType = ConnectErrorType::streamerError;
    ConnectErrorRecord::shared().errorCode = errorCode;
}

} // namespace

// The model must belong to a shared_ptr from the start, because its callbacks and connect calls
// use weak_from_this and shared_from_this.
std::shared_ptr<FileTransferStreamerModel> FileTransferStreamerModel::make() {
    return std::shared_ptr<FileTransferStreamerModel>(new FileTransferStreamerModel);
}

FileTransferStreamerModel::FileTransferStreamerModel() : controlPanelViewShowTime(Clock::current().wallTime()) {}

// Null once either the manager or the window is gone, so callers check the result each time.
std::shared_ptr<FileTransferViewControllerRef> FileTransferStreamerModel::viewController() const {
    auto owner = manager.lock();
    return owner ? owner->containerViewController() : nullptr;
}

void FileTransferStreamerModel::setConnectionRoomState(std::optional<RoomState> state) {
    connectionRoomState_ = state;
    updateLoadingView();
}

void FileTransferStreamerModel::setConnectionPeerState(std::optional<PeerState> state) {
    connectionPeerState_ = state;
    updateLoadingView();
}

PbRpcManager& FileTransferStreamerModel::pbRpcManager() {
    return *pbRpcManagerPointer();
}

// Made on first use rather than in the constructor, where weak_from_this would still be empty and
// the send callback could never reach the model.
std::shared_ptr<PbRpcManager> FileTransferStreamerModel::pbRpcManagerPointer() {
    if (!pbRpcManager_) {
        pbRpcManager_ = PbRpcManager::make();
        std::weak_ptr<FileTransferStreamerModel> weak = weak_from_this();
        pbRpcManager_->setSendContent([weak](VexoPb_Message& message, const PbRpcRequest& request) {
            auto self = weak.lock();
            return self ? self->sendRpcContent(message, request) : kSessionGone;
        });
    }
    return pbRpcManager_;
}

// Returns the room's send result, or kSessionGone when there is no room to send through; a request
// without a config goes to the control channel.
int FileTransferStreamerModel::sendRpcContent(VexoPb_Message& message, const PbRpcRequest& request) {
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    if (!room)
        return kSessionGone;
    return room->sendStampingInPlace(
        request.config ? request.config->pbMessageChannel : SentProtoBufMessageChannel::control, message);
}

// Builds the options in layers: video settings need the manager, and display size, frame rate and
// decoders also need a screen. Whatever is missing is left at the input's defaults.
VexoPb_ConnectOptions FileTransferStreamerModel::connectOptions() {
    ConnectOptionsInput input;
    auto owner = manager.lock();
    auto view = owner ? owner->containerViewController() : nullptr;
    const auto screen = view ? view->screen() : std::nullopt;
    if (owner) {
        input.settings = CustomVideoConfigStore::savedVideoSettings(owner->customVideoConfig);
        if (screen) {
            const auto size = ConnectResolution::getFollowLocalHopeResolution(*screen);
            input.display = LocalDisplay{{static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)},
                                         UIAdaptor::getMaxFps(screen->maximumFramesPerSecond)};
            if (const auto text = StreamerManager::share().getDecodeCapability())
                if (const auto decoded = ControlDecodeCapabilityModel::decode(*text))
                    input.decoders = decoded->engineDecoders();
        }
    }
    input.deviceId = DeviceInfo::deviceID().value_or("");
    VexoPb_ConnectOptions options = ConnectOptionsBuilder::fileTransfer(input);
    // Without a device id the field is removed, so that the peer sees it as absent rather than as
    // an empty text.
    if (input.deviceId.empty())
        options.clear_device_id();
    return options;
}

// Without a room the promise is fulfilled with 0 rather than failed, so a caller must not read
// fulfilment alone as a connection.
Promise<uint64_t> FileTransferStreamerModel::startConnect() {
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    if (!room)
        return Promise<uint64_t>::fulfilled(0);
    // Stays absent if the options can't be serialized; the connection is then started without
    // them.
    std::optional<std::string> appData;
    if (std::string bytes; connectOptions().SerializeToString(&bytes))
        appData = std::move(bytes);
    return room->startConnect(shared_from_this(), std::move(appData), owner->sessionId);
}

Promise<uint64_t> FileTransferStreamerModel::forceJoinConnect() {
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    if (!room)
        return Promise<uint64_t>::fulfilled(0);
    // The room is left before the forced login, so the new login doesn't start on top of the old
    // membership.
    room->exitRoom(std::string("forceJoin"), this);
    return room->loginRoomWithRetry(true, shared_from_this());
}

// Only does the bookkeeping; the caller must ask the manager for the rebuild afterwards. The count
// goes back to 0 when the peer connects.
void FileTransferStreamerModel::startReconnect() {
    retryTime += 1;
    isReconnecting = true;
    Log::info("文件传输log - 第" + std::to_string(retryTime) + "次重连");
}

// A rebuild's text takes precedence over the first connection's steps. Outside a rebuild, texts
// appear only until the first successful connection, and follow the room and peer states.
void FileTransferStreamerModel::updateLoadingView() {
    if (isReconnecting) {
        std::string text = isUseSilentUpgradeLoading ? getSilentUpgradeLoadingResultText()
                                                     : LocalizedTable::text("ConnectState.reconnecting");
        // The first rebuild shows the plain text and later ones add the count: with kMaxRetry at
        // 5, the second ends in (2/5).
        if (retryTime >= 2)
            text += "(" + std::to_string(retryTime) + "/" + std::to_string(kMaxRetry) + ")";
        if (showLoading)
            showLoading(text);
        return;
    }
    if (!isFirstDisplay)
        return;
    if (!connectionRoomState_) {
        if (showLoading)
            showLoading(LocalizedTable::text("ConnectState.init"));
        return;
    }
    // The room has reported but the peer hasn't, so the text on screen stays as it is.
    if (!connectionPeerState_)
        return;
    const char* key = nullptr;
    switch (*connectionPeerState_) {
    case PeerState::disconnected:
        // A disconnected peer is normal while the room logs in; in other room states it gives no
        // new text.
        if (*connectionRoomState_ == RoomState::loggingIn)
            key = "ConnectState.buildServer";
        break;
    case PeerState::connecting:
        key = "ConnectState.settingRemoteConversation";
        break;
    case PeerState::offer:
        key = "ConnectState.syncInfo";
        break;
    case PeerState::answer:
    case PeerState::exchangeCandidate:
        key = "ConnectState.optimizedConnectionPath";
        break;
    default:
        break;
    }
    // States without a key, such as connected or error, keep the current text; their outcome is
    // handled by the peer state handler.
    if (key && updateLoadingText)
        updateLoadingText(LocalizedTable::text(key));
}

// The state is stored before the early returns, so it stays current even while the window is
// closing or an upgrade is running.
void FileTransferStreamerModel::streamerConnectionControllerRoomState(RoomState state, int32_t errorCode, uint64_t) {
    setConnectionRoomState(state);
    Log::info("文件传输log - 房间状态-" + std::to_string(int64_t(state)));
    if (isNeedCloseWindow)
        return;
    recordEngineError(errorCode);
    // While a silent upgrade is under way the connection is expected to drop, so room events start
    // no rebuild here; silentUpgradeInProcess starts it when the upgrade ends.
    if (silentUpgrade().checkIsNeedIgnoreConnectAction())
        return;
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    switch (state) {
    case RoomState::kickOut:
        // Set before the room is left, so that the log-out or peer error that follows is swallowed
        // once instead of starting a rebuild.
        isKickOut = true;
        if (room)
            room->exitRoom(std::string("connectionRoomState = .kickOut"), this);
        closeForError(LocalizedTable::text("FileTrans.disconnect.close.force.tip"));
        return;
    case RoomState::logOut:
        if (isKickOut) {
            isKickOut = false;
            return;
        }
        // A log-out that no kick-out explains counts as a lost connection.
        reconnectOrGiveUp("connectionRoomState = .logOut for max five", errorCode);
        return;
    case RoomState::loggedIn:
        // Connects from here only when the room says the login result had to be waited for;
        // otherwise this event doesn't start a second attempt.
        if (room && room->needWaitResultOfLoginRoom())
            (void)startConnect();
        return;
    default:
        return;
    }
}

// Follows the same early returns as the room handler. A connected peer completes the attempt, and
// an error that is not the echo of a kick-out counts as a failure.
void FileTransferStreamerModel::streamerConnectionControllerPeerState(PeerState state, int32_t errorCode, uint64_t) {
    setConnectionPeerState(state);
    Log::info("文件传输log - 连接状态-" + std::to_string(int64_t(state)));
    if (isNeedCloseWindow)
        return;
    recordEngineError(errorCode);
    if (silentUpgrade().checkIsNeedIgnoreConnectAction())
        return;
    if (state == PeerState::connected) {
        if (isFirstConnect) {
            rtcConnectStartTime = Clock::current().wallTime();
            isFirstConnect = false;
        }
        if (isFirstDisplay) {
            reportFirstConnection();
            // From here on updateLoadingView shows texts only for rebuilds, and the
            // first-connection event isn't sent again.
            isFirstDisplay = false;
        }
        if (finisLoading)
            finisLoading();
        isReconnecting = false;
        // Resetting the count makes the limit apply to failures in a row, not to the whole life of
        // the window.
        retryTime = 0;
        return;
    }
    if (state == PeerState::error) {
        if (isKickOut) {
            isKickOut = false;
            return;
        }
        reconnectOrGiveUp("connectionPeerState = peerError for max five", errorCode);
    }
}

// Sent only with a device id and while the manager still wants the event. The duration runs from
// the model's creation time unless that field is changed: 100.0 to 102.5 gives 2.5.
void FileTransferStreamerModel::reportFirstConnection() {
    auto owner = manager.lock();
    if (!deviceId || !owner || !owner->isNeedSentConnectDataEvent)
        return;
    const double now = Clock::current().wallTime();
    ControlSessionAnalytics::statistics(
        "event_files_control_start",
        {{"state", int64_t(1)},
         {"device_id", *deviceId},
         {"start_time", fixedText(controlPanelViewShowTime, 3)},
         {"state_string", owner->streamerVersion},
         {"content_string", owner->sessionId},
         {"content3_string",
          owner->deviceInfo && owner->deviceInfo->versionName ? *owner->deviceInfo->versionName : std::string()},
         {"duration", now - controlPanelViewShowTime}});
}

void FileTransferStreamerModel::reconnectOrGiveUp(const char* giveUpReason, int32_t errorCode) {
    auto owner = manager.lock();
    // With kMaxRetry at 5, counts 0 to 4 allow another rebuild and the next failure at 5 gives up.
    // Without a network it gives up at once, whatever the count.
    if (retryTime <= kMaxRetry - 1 && NetworkMonitor::shared().isConnected()) {
        // The count and flag are updated before the manager rebuilds, so state changes during the
        // rebuild already see them.
        startReconnect();
        if (owner)
            owner->reconnection();
        return;
    }
    Log::info(std::string("文件传输log - 不再重连-") + giveUpReason);
    if (auto room = owner ? owner->roomManager() : nullptr)
        room->exitRoom(std::string(giveUpReason), this);
    closeForError(LocalizedTable::formatted("Control.State.connectionError", std::to_string(errorCode)));
}

// Ends the session with a message, at most once per model. The loading is finished first, even if
// no window is left to close.
void FileTransferStreamerModel::closeForError(const std::string& message) {
    if (finisLoading)
        finisLoading();
    auto owner = manager.lock();
    auto view = owner ? owner->containerViewController() : nullptr;
    if (!view || isNeedCloseWindow)
        return;
    // Set before the teardown, so that state events caused by it return early and a second call
    // stops at the check above.
    isNeedCloseWindow = true;
    Log::info("文件传输log - closeForError-" + message);
    // Paths, status and height ratio are saved before the tasks are stopped and the session is
    // removed.
    view->keepLocalPathWhenCloseWindow();
    view->keepRemotePathWhenCloseWindow();
    view->saveStatusData();
    view->saveHeightRatio();
    view->stopAllTaskWhenClose();
    // The manager is known to exist here, because the window was obtained through it.
    owner->closeConnect();
    owner->removeSelfAndTerminal(false);
    // The local strong reference keeps the window alive through the teardown, so the alert can
    // still be shown on it.
    view->showDisconnectAlert(message);
}

// The manager keeps the current handle, which the silent upgrade compares to tell a new connection
// from the one it began on.
void FileTransferStreamerModel::didUpdateConnectionHandle(uint64_t handle) {
    if (auto owner = manager.lock())
        owner->setConnectionHandle(handle);
}
