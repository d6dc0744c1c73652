/*
 * Handles what the peer sends over the message channels and what the session sends back. Answers
 * go to the RPC layer, peer requests to the window, and error reports to the silent or the
 * prompted upgrade. The echo answer hands the peer's levels to the RPC layer and then makes the
 * window load its remote side. A silent upgrade remembers the connection it began on, so that an
 * echo on a later connection can end the loading. The window is reached through the manager by
 * weak references, so work that outlives it is dropped or only logged.
 */
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/ProtobufFileApi/PbApi.h"
#include "Common/Tools/ProtobufFileApi/PbRpcRequestConfig.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferViewControllerRef.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>

// Made on first use and then kept, so the callbacks below are wired exactly once.
SilentUpgrade& FileTransferStreamerModel::silentUpgrade() {
    if (silentUpgrade_)
        return *silentUpgrade_;
    silentUpgrade_ = SilentUpgrade::make([](std::string_view eventId, const std::vector<StatisticsParam>& params) {
        ControlSessionAnalytics::dataEvent(eventId, params);
    });
    // This model owns the upgrade object, so a strong capture here would form a cycle and neither
    // would be released.
    std::weak_ptr<FileTransferStreamerModel> weak = weak_from_this();
    silentUpgrade_->isInProcess = [weak](bool started, std::optional<SilentUpgradeFinishResult> result) {
        if (auto self = weak.lock())
            self->silentUpgradeInProcess(started, result);
    };
    silentUpgrade_->inCountDown = [weak](int seconds) {
        // The count is what is left to wait: it never reads 0.
        if (auto self = weak.lock())
            self->updateSilentUpgradeLoadingCountDownText(std::max(seconds, 1));
    };
    return *silentUpgrade_;
}

TriggerUpgrade& FileTransferStreamerModel::triggerUpgrade() {
    if (triggerUpgrade_)
        return *triggerUpgrade_;
    triggerUpgrade_ = TriggerUpgrade::make();
    triggerUpgrade_->topToastTimeout = kTopToastTimeout;
    std::weak_ptr<FileTransferStreamerModel> weak = weak_from_this();
    // The stop message needs the model, its manager and the room to be alive still; if one of them
    // is gone, nothing is sent.
    triggerUpgrade_->sendStopAcquireUpdate = [weak](const VexoPb_Message& message) {
        auto self = weak.lock();
        auto owner = self ? self->manager.lock() : nullptr;
        if (auto room = owner ? owner->roomManager() : nullptr)
            (void)room->sentProtoBufControlMessage(message);
    };
    return *triggerUpgrade_;
}

// Looks at the fields rather than calling the accessors, which would create the upgrade objects
// just to stop them.
void FileTransferStreamerModel::stopUpgradeCountDowns() {
    if (silentUpgrade_)
        silentUpgrade_->stopCountDown();
    if (triggerUpgrade_)
        triggerUpgrade_->cancelTopToastTimer();
}

Promise<VexoPb_RpcResponse>
FileTransferStreamerModel::sendFileTransferRequest(VexoPb_RpcRequest request,
                                                   std::optional<SentProtoBufMessageChannel> channel,
                                                   std::function<void(int)> channelResult) {
    auto config = std::make_shared<PbRpcRequestConfig>();
    // An absent channel compares unequal to file, so it gets the control channel and its time-out,
    // as does a channel other than file.
    const bool onFile = channel == SentProtoBufMessageChannel::file;
    config->timeoutInterval = onFile ? kFileRequestTimeout : kControlRequestTimeout;
    config->pbMessageChannel = onFile ? SentProtoBufMessageChannel::file : SentProtoBufMessageChannel::control;
    // A failed send ends the wait for the answer on the file channel only; on the control channel
    // the request is left to its time-out.
    config->channelErrorCancelResponse = onFile;
    config->channelResultBlock = std::move(channelResult);
    return pbRpcManager().request(PbApi::fileTransfer(std::move(request)), config);
}

// Answers go out on the control channel whichever channel brought the request, and are dropped
// when the session has no room.
void FileTransferStreamerModel::sendFileTransferResponse(const VexoPb_RpcResponse& response) {
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    if (!room)
        return;
    VexoPb_Message message;
    *message.mutable_rpc_response() = response;
    (void)room->sentProtoBufControlMessage(message);
}

void FileTransferStreamerModel::didReceivePbMessage(SentProtoBufMessageChannel channel, const VexoPb_Message& message) {
    using Which = VexoPb_Message::WhichCase;
    // Only simple actions count on the control channel; an RPC answer or an error report arriving
    // there is ignored here.
    if (channel == SentProtoBufMessageChannel::control) {
        if (message.which_case() == Which::kSimpleAction)
            handleForSimpleAction(message.simple_action());
        return;
    }
    switch (message.which_case()) {
    case Which::kRpcResponse:
        // An answer nobody waits for any more (answered or timed out) is dropped by the RPC layer.
        (void)pbRpcManager().deliverAnswer(message.rpc_response());
        return;
    case Which::kRpcRequest: {
        const auto& request = message.rpc_request();
        // Both levels are checked, since a request can carry the file-transfer part with no
        // operation set in it, and the window is given only requests that name one.
        if (!request.has_file_transfer_ftp_request() ||
            request.file_transfer_ftp_request().which_case() == VexoPb_FileTransferFtpRequest::WHICH_NOT_SET)
            return;
        if (auto view = viewController())
            view->handlePeerRequest(request.file_transfer_ftp_request());
        return;
    }
    case Which::kReportError:
        handleForReportError(message.report_error());
        return;
    default:
        return;
    }
}

void FileTransferStreamerModel::takePbMessage(SentProtoBufMessageChannel channel, VexoPb_Message& message) {
    // A folder's answer may list 100,000 files: it goes to its call without a copy. Request ids are unique in the
    // process, so an answer this session's calls wait for is no other delegate's.
    if (channel != SentProtoBufMessageChannel::control && message.has_rpc_response()) {
        // The answer is taken out of the message in place, so the emptied field is cleared once a
        // call has claimed it. An unclaimed answer stays in the message for the caller, and
        // neither case goes on to didReceivePbMessage.
        if (pbRpcManager().takeAnswer(*message.mutable_rpc_response()))
            message.clear_rpc_response();
        return;
    }
    didReceivePbMessage(channel, message);
}

// A ready channel without the peer's levels is not passed on, because the steps that follow depend
// on them.
void FileTransferStreamerModel::echoChannelDidReady(bool isReady,
                                                    const std::optional<VexoPb_FeatureFlag>& serverFeatureList) {
    if (isReady && serverFeatureList)
        handleEchoResponse(serverFeatureList);
}

// Runs on the first echo and again after a rebuild, and the first-echo flag separates the two: the
// first restores tasks, adds the status items and loads the remote root, while a later one only
// reloads the remote data.
void FileTransferStreamerModel::handleEchoResponse(const std::optional<VexoPb_FeatureFlag>& serverFeatureList) {
    if (!serverFeatureList)
        return;
    // The RPC layer learns the peer's levels before the window is asked to load anything.
    pbRpcManager().channelDidReady(*serverFeatureList);
    auto view = viewController();
    if (view)
        view->showRemoteLoading();
    if (!isFirstEchoSuccess) {
        // Set even when the window is gone, so the first-time steps belong to the first echo alone
        // and are not made up for later.
        isFirstEchoSuccess = true;
        if (view) {
            view->restoreTransferTasks();
            view->addStatusItems(true);
            // The root path may arrive after the window has closed, so both callbacks hold it
            // weakly. On failure sending to the remote side is disabled and the loading ends,
            // which would otherwise stay on screen.
            std::weak_ptr<FileTransferViewControllerRef> weakView = view;
            view->loadRemoteRootPath(
                [weakView] {
                    if (auto live = weakView.lock())
                        live->loadRemoteInitData();
                },
                [weakView] {
                    if (auto live = weakView.lock()) {
                        live->setRemoteSendButtonEnabled(false);
                        live->hideRemoteLoading();
                    }
                });
        }
    } else if (view) {
        view->loadRemoteInitData();
    }
    // A level of 0 or below leads to the upgrade question. The device id is then stored as asked,
    // so further echoes from that device don't bring the question up again.
    if (deviceId && serverFeatureList->ff_file_transfer_ftp2() <= 0) {
        auto& store = KeyValueStorageManager::shared().fileTransResumeUpdate;
        if (!store.get().contains(*deviceId)) {
            showTriggerUpgradeAlert();
            store.modify([&](std::map<std::string, bool>& shown) { shown[*deviceId] = true; });
        }
    }
}

// Ends the loading after a silent upgrade, once the peer answers on a new connection. If the
// upgrade began on handle 7, an echo while the manager still holds 7 is ignored, and one after it
// has changed to 9 ends the loading.
void FileTransferStreamerModel::handleForSimpleAction(const VexoPb_SimpleAction& action) {
    if (action.action() != vexo_pb::SimpleAction::ACTION_TYPE_ECHO_RESPONSE)
        return;
    // A handle of 0 means no upgrade has recorded its connection, so an ordinary session's echo
    // stops here.
    if (silentUpgrade().checkIsNeedIgnoreConnectAction() || silentUpgradeHandle == 0)
        return;
    auto owner = manager.lock();
    if (owner && owner->connectionHandle() == silentUpgradeHandle)
        return;
    Log::info("文件传输log - 静默更新后新的连接-关闭loading");
    if (finisLoading)
        finisLoading();
}

// The silent upgrade is asked first and, when it accepts the code, the report is used up; only
// otherwise is it tested as a finished download, whose tip needs a window to appear in.
void FileTransferStreamerModel::handleForReportError(const VexoPb_ReportError& report) {
    auto& upgrade = silentUpgrade();
    if (upgrade.isReceiveNeedSilentUpgrade(report.error_code())) {
        // The device restarts on its own: this side has nothing to send for it.
        upgrade.haveSendStartSilentUpgrade();
        return;
    }
    if (TriggerUpgrade::isReceiveControlledDownloadIsReady(report.error_code())) {
        if (auto view = viewController(); view && view->hasWindow())
            triggerUpgrade().showTopTipsToAutoRestartAndUpdate(*view);
    }
}

// Called once at the start and once at the end. The start notes the connection in use, shows the
// loading and cancels the transfers; the end, whatever its result, leads to a rebuild.
void FileTransferStreamerModel::silentUpgradeInProcess(bool started, std::optional<SilentUpgradeFinishResult> result) {
    if (started) {
        isUseSilentUpgradeLoading = true;
        auto owner = manager.lock();
        // Noted before the connection is replaced, as handleForSimpleAction compares later handles
        // with this one.
        silentUpgradeHandle = owner ? owner->connectionHandle() : 0;
        showSilentUpgradeLoading(true);
        closeSelfWhenHaveControl();
        // The window is looked up again, because the call above may have closed it.
        if (auto view = viewController())
            view->cancelAllTaskWhenClose();
        return;
    }
    // An absent count tells the window that the count-down is over. The result is set before the
    // rebuild starts, since updateLoadingView reads its text back while reconnecting.
    updateSilentUpgradeLoadingCountDownText(std::nullopt);
    updateSilentUpgradeLoadingResult(fileTransferUpgradeResult(result.value_or(SilentUpgradeFinishResult::unknown)));
    // Marks the session as reconnecting and counts the attempt first, so that state changes caused
    // by reconnection already show the rebuild text.
    startReconnect();
    if (auto owner = manager.lock())
        owner->reconnection();
}

// If a control window for the same device exists, it is brought to the front and this window
// closes; with none, this window stays and shows the upgrade itself.
void FileTransferStreamerModel::closeSelfWhenHaveControl() {
    auto view = viewController();
    if (!deviceId || !view)
        return;
    if (view->focusControlWindow(*deviceId)) {
        Log::info("文件传输log - 静默更新-有控制窗口-关闭文件传输窗口");
        view->closeWindow();
    }
}

void FileTransferStreamerModel::showSilentUpgradeLoading(bool show) {
    if (auto view = viewController())
        view->showSilentUpgradeLoading(show);
    else
        Log::info("文件传输log - showSilentUpgradeLoading-没有窗口");
}

void FileTransferStreamerModel::updateSilentUpgradeLoadingText(const std::string& text) {
    if (auto view = viewController())
        view->updateSilentUpgradeLoadingText(text);
    else
        Log::info("文件传输log - updateSilentUpgradeLoadingText-没有窗口");
}

void FileTransferStreamerModel::updateSilentUpgradeLoadingCountDownText(std::optional<int> seconds) {
    if (auto view = viewController())
        view->updateSilentUpgradeLoadingCountDownText(seconds);
    else
        Log::info("文件传输log - updateSilentUpgradeLoadingCountDownText-没有窗口");
}

void FileTransferStreamerModel::updateSilentUpgradeLoadingResult(FileTransferUpgradeResult result) {
    if (auto view = viewController())
        view->updateSilentUpgradeLoadingResult(result);
    else
        Log::info("文件传输log - updateSilentUpgradeLoadingResult-没有窗口");
}

// Supplies the rebuild text after a silent upgrade; without a window it falls back to a general
// text, so the caller has something to show.
std::string FileTransferStreamerModel::getSilentUpgradeLoadingResultText() {
    if (auto view = viewController())
        return view->getSilentUpgradeLoadingResultText();
    Log::info("文件传输log - getSilentUpgradeLoadingResultText-没有窗口");
    return LocalizedTable::text("SilentUpgrade.universal");
}
