#include "Common/Clipboard/Manager/ClipboardSessionSupport.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlEvent/InputActionModel.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Proto/PbRendering.h"
#include "Resources/LocalizedTable.h"

namespace {

constexpr int32_t kErrorToUser = -4;
constexpr int32_t kUnlockFailed = -5;
constexpr int32_t kPrivacyScreenEnded = -7;

std::string actionName(vexo_pb::ReportError::Action action) {
    if (vexo_pb::ReportError::Action_IsValid(action))
        return vexo_pb::ReportError::Action_Name(action);
    return std::to_string(int(action));
}

} // namespace

void ControlStreamerModel::didReceivePbMessage(SentProtoBufMessageChannel channel, const VexoPb_Message& message) {
    using Which = VexoPb_Message::WhichCase;
    switch (channel) {
    case SentProtoBufMessageChannel::text:
        switch (message.which_case()) {
        case Which::kScreens:
            handleForScreensInfo(message.screens());
            return;
        case Which::kReportError:
            handleForReportError(message.report_error());
            return;
        case Which::kSystemMetrics:
            callBackSystemMetrics(message.system_metrics());
            return;
        case Which::kReportQosStats:
            handleForReportQosStats(message.report_qos_stats());
            return;
        case Which::kCaptureConfigResponse:
            handleForCaptureConfigResponse(message.capture_config_response());
            return;
        case Which::kRpcRequest:
            if (message.rpc_request().has_clip_request() && handleClipboardRequest)
                handleClipboardRequest(message.rpc_request().clip_request());
            return;
        case Which::kRpcResponse:
            // An answer whose call is gone is dropped.
            (void)pbRpcManager().deliverAnswer(message.rpc_response());
            return;
        default:
            return;
        }
    case SentProtoBufMessageChannel::control:
        switch (message.which_case()) {
        case Which::kSimpleAction:
            handleForSimpleAction(message.simple_action());
            return;
        case Which::kScreens:
            handleForScreensInfo(message.screens());
            return;
        case Which::kSystemStateChange:
            if (message.system_state_change().has_cursor_shape())
                handleForSystemCursorChangeAll(message);
            else if (message.system_state_change().has_sd_state())
                screenLockStateChange(message.system_state_change().sd_state());
            return;
        default:
            return;
        }
    case SentProtoBufMessageChannel::file:
        // The file-transfer window has its own session.
        return;
    }
}

void ControlStreamerModel::handleRemoteActionText(const std::string& text) {
    const auto decoded = InputActionModel::decode(text);
    if (!decoded || decoded->kind() != InputActionModel::Kind::gpdVibration)
        return;
    const InputActionModel& action = *decoded;
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window || window->contentPage() != ControlDeviceWindowing::ContentPage::controlPage)
        return;
    window->receiveHaptic(action.first(), action.second(), action.third());
}

void ControlStreamerModel::didReceiveText(SentProtoBufMessageChannel channel, const std::string& text) {
    switch (channel) {
    case SentProtoBufMessageChannel::control:
        handleRemoteActionText(text);
        return;
    case SentProtoBufMessageChannel::text: {
        // Peers with the clipboard calls exchange clipboard data through them; older ones send plain text.
        const auto& levels = pbRpcManager().serverFeatureList();
        if ((levels && levels->ff_clipboard() > 0) || !deviceId)
            return;
        if (receiveSimpleText)
            receiveSimpleText(text);
        return;
    }
    case SentProtoBufMessageChannel::file:
        return;
    }
}

void ControlStreamerModel::echoChannelDidReady(bool isReady,
                                               const std::optional<VexoPb_FeatureFlag>& serverFeatureList) {
    if (isReady && serverFeatureList)
        handleEchoResponse(serverFeatureList);
}

void ControlStreamerModel::handleForSimpleAction(const VexoPb_SimpleAction& action) {
    const std::string text = PbRendering::text(action);
    Log::verbose("控制页-收到pb数据-simpleAction-" + text);
    if (action.action() == vexo_pb::SimpleAction::ACTION_TYPE_ECHO_REQUEST)
        Log::verbose("控制页-收到echoRequest-" + text);
    else if (action.action() == vexo_pb::SimpleAction::ACTION_TYPE_ECHO_RESPONSE)
        Log::verbose("控制页-收到echoResponse");
}

void ControlStreamerModel::handleForCaptureConfigResponse(const VexoPb_CaptureConfigResponse& response) {
    if (response.err_code() == 0) {
        Log::debug("控制页-更改配置成功了");
        return;
    }
    Log::error("控制页-更改配置失败了");
    if (!response.error_message().empty())
        Log::error("控制页-更改配置失败了-失败内容-" + std::to_string(response.err_code()) + "-" +
                   response.error_message());
}

void ControlStreamerModel::handleForReportError(const VexoPb_ReportError& report) {
    const int32_t code = report.error_code();
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (silentUpgrade().isReceiveNeedSilentUpgrade(code)) {
        if (room && room->connectType() == ControllerConnectRoomType::assist) {
            showConnectError(LocalizedTable::text("Control.State.disconnection"));
            return;
        }
        Log::info("控制页-处理ReportError-" + std::to_string(code) + "-被控端需要静默更新");
        silentUpgrade().haveSendStartSilentUpgrade();
        return;
    }
    if (code == kPrivacyScreenEnded) {
        Log::info("控制页-处理ReportError-" + std::to_string(code) + "-处理隐私屏");
        updateFloatingBallMenuPriceScreen();
        showPrivacyScreenQuitAlert();
        return;
    }
    if (TriggerUpgrade::isReceiveControlledDownloadIsReady(code)) {
        Log::info("控制页-处理ReportError-" + std::to_string(code) + "-触发更新优化");
        if (!window || window->contentPage() == ControlDeviceWindowing::ContentPage::none)
            return;
        triggerUpgrade().showTopTipsToAutoRestartAndUpdate(*window);
    }
    if (report.action() != vexo_pb::ReportError::RE_ACTION_CAPTURE_DESKTOP)
        return;
    Log::info("控制页-处理ReportError-" + actionName(report.action()) + "-" + std::to_string(code));
    if (code == kUnlockFailed) {
        // Belongs to this session: only its own unlock model listens.
        NotificationCenter::defaultCenter().post("didWinUnlockFailNotification",
                                                 window ? window->notificationObject() : nullptr);
        return;
    }
    if (code != kErrorToUser || !window || window->contentPage() == ControlDeviceWindowing::ContentPage::none)
        return;
    std::weak_ptr<ControlStreamerModel> weak = weak_from_this();
    DispatchQueue::main().async([weak, report] {
        if (auto self = weak.lock())
            self->showVirtualDisplayErrorToast(report);
    });
}

void ControlStreamerModel::showPrivacyScreenQuitAlert() {
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    // Holds the program without a loop of its own: the session's messages go on being handled while it shows.
    if (window)
        window->showCriticalAlert(LocalizedTable::text("Control.PrivateScreen.quit"));
}

std::string ControlStreamerModel::qualityMenuTitle(std::optional<int> reportedQuality) {
    std::string title = LocalizedTable::text("Control.Menu.Quality.auto");
    const char* level = nullptr;
    switch (reportedQuality.value_or(vexo_pb::VideoQuality_UNKNOWN)) {
    case vexo_pb::VideoQuality_Fast:
        level = "Control.Menu.Quality.speed";
        break;
    case vexo_pb::VideoQuality_General:
        level = "Control.Menu.Quality.normal";
        break;
    case vexo_pb::VideoQuality_HD:
        level = "Control.Menu.Quality.highDefinition";
        break;
    case vexo_pb::VideoQuality_Bluray:
        level = "Control.Menu.Quality.original";
        break;
    default:
        break;
    }
    if (!level)
        return title + std::string(13, ' ');
    return title + "（" + LocalizedTable::text(level) + "）";
}

bool ControlStreamerModel::windowIsKey() {
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window) {
        Log::verbose("粘贴板-查代理-窗口是否key-默认-不是");
        return false;
    }
    const bool key = window->isKeyWindow();
    Log::verbose(std::string("粘贴板-查代理-窗口是否key-") + (key ? "true" : "false"));
    return key;
}

Promise<VexoPb_RpcResponse> ControlStreamerModel::sendClipboardRpc(const VexoPb_RpcRequest& request,
                                                                   std::optional<SentProtoBufMessageChannel> channel,
                                                                   std::function<void(int)> channelResult) {
    return ClipboardSessionSupport::sendClipboardRpc(pbRpcManager(), request, channel, std::move(channelResult));
}

void ControlStreamerModel::sendClipboardMessage(const VexoPb_RpcResponse& response) {
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    if (!room)
        return;
    VexoPb_Message message;
    *message.mutable_rpc_response() = response;
    (void)room->sentProtocolBufferTextMessage(message);
}
