/*
 * Creates the session model, starts and restarts its connection and turns the connection state
 * into the loading text. Each change of the room or peer state goes through updateLoadingView,
 * which picks a text from both states, the retry count and the silent-upgrade flag and gives it to
 * the showLoading callback. startReconnect prepares the flags for a new attempt without
 * connecting, while startConnect and forceJoinConnect go through the manager's room. A missing
 * manager or room ends in a fixed result instead of an error: 0 for a connect, 22203 for an rpc
 * send.
 */
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"

#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Proto/PbRendering.h"
#include "Resources/LocalizedTable.h"

namespace {

// A toast fades in for 0.3 s before its time starts; the window closes once that time is over.
constexpr double kToastFadeIn = 0.3;

} // namespace

// Uses new because the constructor is private, which make_shared cannot reach. The clipboard is
// wired after the shared_ptr owns the object, since weak_from_this would still be empty inside the
// constructor.
std::shared_ptr<ControlStreamerModel> ControlStreamerModel::make() {
    auto model = std::shared_ptr<ControlStreamerModel>(new ControlStreamerModel);
    model->wireClipboard();
    return model;
}

ControlStreamerModel::ControlStreamerModel() : controlPanelViewShowTime(Clock::current().wallTime()) {}

void ControlStreamerModel::setConnectionRoomState(std::optional<streamer::ConnectionControllerRoomState> state) {
    connectionRoomState_ = state;
    updateLoadingView();
}

void ControlStreamerModel::setConnectionPeerState(std::optional<streamer::ConnectionPeerConnectionState> state) {
    connectionPeerState_ = state;
    updateLoadingView();
}

// Created on first use. The send callback holds the model weakly, as the model owns the manager,
// and returns the same 22203 as sendRpcContent when there is nothing left to send through.
PbRpcManager& ControlStreamerModel::pbRpcManager() {
    if (!pbRpcManager_) {
        pbRpcManager_ = PbRpcManager::make();
        std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
        pbRpcManager_->setSendContent([weak](VexoPb_Message& message, const PbRpcRequest& request) {
            auto self = weak.lock();
            return self ? self->sendRpcContent(message, request) : 22203;
        });
    }
    return *pbRpcManager_;
}

int ControlStreamerModel::sendRpcContent(VexoPb_Message& message, const PbRpcRequest& request) {
    // Only capture-setting requests are logged, and only when the message renders to some text.
    if (request.api.requiredFeature() == PbApiFeature::ffCaptureSetting) {
        if (const std::string text = PbRendering::text(message); !text.empty())
            Log::info("页签 - 控制页-配置：rpc-发送内容-" + text);
    }
    // A request without its own config goes out on the control channel.
    const auto channel = request.config ? request.config->pbMessageChannel : SentProtoBufMessageChannel::control;
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    if (!room)
        return 22203;
    return room->sendStampingInPlace(channel, message);
}

Promise<uint64_t> ControlStreamerModel::startConnect() {
    Log::info("控制页-触发-startConnect");
    const VexoPb_ConnectOptions options = connectOptions();
    std::optional<std::string> appData;
    // If serializing fails, appData stays empty and the connect goes ahead without it.
    if (std::string bytes; options.SerializeToString(&bytes))
        appData = std::move(bytes);
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    if (!room)
        return Promise<uint64_t>::fulfilled(0);
    return room->startConnect(shared_from_this(), std::move(appData), owner->sessionId);
}

Promise<uint64_t> ControlStreamerModel::forceJoinConnect() {
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    if (!room)
        return Promise<uint64_t>::fulfilled(0);
    // The room is left before the forced login, with this model named as the one leaving and then
    // handed over again for the new login.
    room->exitRoom(std::string("forceJoin"), this);
    return room->loginRoomWithRetry(true, shared_from_this());
}

// Sets state only; the caller starts the connection. Clearing the two check flags lets the queries
// run again, and isFirstAutoLock allows one more automatic unlock. The stored lock state is not
// cleared.
void ControlStreamerModel::startReconnect() {
    retryTime += 1;
    firstUpdateUserConfig = false;
    isReconnecting = true;
    Log::info("控制页-触发重连-第" + std::to_string(retryTime) + "次重连");
    isCheckLockState = false;
    isCheckSystemMetrics = false;
    isFirstAutoLock = true;
}

// A reconnect takes precedence over everything else. Outside a reconnect the text changes only
// while isFirstDisplay is set.
void ControlStreamerModel::updateLoadingView() {
    auto show = [this](const std::string& text) {
        if (showLoading)
            showLoading(text);
    };
    if (isReconnecting) {
        const int shown = retryTime < 2 ? 1 : retryTime;
        std::string text = isUseSilentUpgradeLoading ? getSilentUpgradeLoadingResultText()
                                                     : LocalizedTable::text("ConnectState.reconnecting");
        // The first retry shows the plain text and the count starts with the second: retryTime 2
        // adds "(2/5)".
        if (retryTime >= 2)
            text += "(" + std::to_string(shown) + "/" + std::to_string(kMaxRetry) + ")";
        show(text);
        Log::info(std::string(isUseSilentUpgradeLoading ? "控制页-加载判断-重连-静默-" : "控制页-加载判断-重连-普通-") +
                  std::to_string(shown) + "-" + text);
        return;
    }
    if (!isFirstDisplay)
        return;
    using Peer = streamer::ConnectionPeerConnectionState;
    Log::info("控制页-加载判断-第一次入参-房间状态：" +
              std::to_string(connectionRoomState_ ? int64_t(*connectionRoomState_) : 0) + "-连接状态：" +
              std::to_string(connectionPeerState_ ? int64_t(*connectionPeerState_) : 0));
    auto choose = [&](std::string_view logPrefix, std::string_view key) {
        const std::string text = LocalizedTable::text(key);
        show(text);
        Log::info(std::string(logPrefix) + text);
    };
    if (!connectionRoomState_) {
        choose("控制页-加载判断-init-", "ConnectState.init");
        return;
    }
    // With a room state but no peer state yet, the text shown last stays.
    if (!connectionPeerState_)
        return;
    switch (*connectionPeerState_) {
    case Peer::disconnected:
        // A disconnected peer changes the text only while the room is logging in; in other room
        // states the last text stays.
        if (*connectionRoomState_ == streamer::ConnectionControllerRoomState::loggingIn)
            choose("控制页-加载判断-signal-", "ConnectState.buildServer");
        return;
    case Peer::connecting:
        choose("控制页-加载判断-connecting-", "ConnectState.settingRemoteConversation");
        return;
    case Peer::offer:
        choose("控制页-加载判断-offer-", "ConnectState.syncInfo");
        return;
    case Peer::answer:
    case Peer::exchangeCandidate:
        choose("控制页-加载判断-exchangeCandidate|answer-", "ConnectState.optimizedConnectionPath");
        return;
    default:
        return;
    }
}

// The loading view is ended even when the window is gone or has no content; in that case there is
// neither a toast nor a close.
void ControlStreamerModel::showConnectError(const std::string& text) {
    if (finisLoading)
        finisLoading();
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window || window->contentPage() == ControlDeviceWindowing::ContentPage::none)
        return;
    window->showToast(text, ControlDeviceWindowing::ToastLevel::warning, kToastDuration, kToastOffset);
    // The toast kit drops a toast while another shows and never finishes it, so the close does not wait for it.
    std::weak_ptr<ControlDeviceWindowing> weakWindow = window;
    // The close comes 0.3 + 1.0 = 1.3 s after the toast is requested. The weak reference keeps
    // this timer from holding a window that is released earlier.
    DispatchQueue::main().asyncAfter(kToastFadeIn + kToastDuration, [weakWindow] {
        if (auto target = weakWindow.lock())
            target->close();
    });
}

// The handle is kept by the manager, not here; silentUpgrade() reads it back through
// connectionHandle(). Without a manager it is dropped.
void ControlStreamerModel::didUpdateConnectionHandle(uint64_t handle) {
    if (auto owner = manager.lock())
        owner->setConnectionHandle(handle);
}
