/*
 * Prepares a newly connected session from the peer's echo answer and keeps what the peer reports
 * afterwards. handleEchoResponse drives it: it hands the feature list to the rpc manager, sets up
 * the control page, applies the screen configuration and asks for the system metrics and, when no
 * lock state is stored yet, for that too. callBackSystemMetrics stores the reported settings per
 * device, while screenLockStateChange keeps the lock state that leads to the unlock bar, the guide
 * or an automatic unlock. The flags that limit each query to once per connection live on the model
 * and are reset by startReconnect.
 */
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/VersionUpdateMessageManager.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/NotificationCenter.h"
#include "Proto/PbRendering.h"

namespace {

// Levels from which the peer knows the newer scale choices, the metric settings, the remote auto-lock and the
// privacy screen.
constexpr int32_t kCaptureSettingDpiScale = 5;
constexpr int32_t kSystemMetricsSetting = 1;
constexpr int32_t kSimpleActionAutoLock = 2;
// Compared with the same ff_system_metrics level as kSystemMetricsSetting, so a peer at level 1 or
// 2 gets its mute settings stored but privateScreen stored as false.
constexpr int32_t kSystemMetricsPrivateScreen = 3;
constexpr const char* kFileTransferVersion = "1.0.0";

// Changes one device's entry inside modify, so the entries of other devices stay as they are.
void setForDevice(UserDefault<KeyValueStorageManager::PerDevice<bool>>& setting, const std::string& key, bool value) {
    setting.modify([&](auto& values) { values[key] = value; });
}

std::shared_ptr<ControlDeviceWindowing> controlPage(const std::shared_ptr<ConnectManager>& owner) {
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window || window->contentPage() != ControlDeviceWindowing::ContentPage::controlPage)
        return nullptr;
    return window;
}

} // namespace

// The rpc manager gets the feature list first, because syncRemoteUserConfigFirstConnect and
// callBackSystemMetrics read it from there and not from the argument. An answer without a list is
// passed on as an empty one.
void ControlStreamerModel::handleEchoResponse(const std::optional<VexoPb_FeatureFlag>& serverFeatureList) {
    Log::info("控制页-处理EchoResponse");
    pbRpcManager().channelDidReady(serverFeatureList.value_or(VexoPb_FeatureFlag{}));
    checkIsNeedStartCaptureDesktop();
    if (auto page = controlPage(manager.lock())) {
        page->gamePadConnectToAll();
        // A missing list counts as a low version, and so does level 4; level 5 does not.
        page->setScaleLowVersion(!serverFeatureList ||
                                 serverFeatureList->ff_capture_setting() < kCaptureSettingDpiScale);
    }
    Log::info(std::string("控制页-同步配置-收到echo-flag:") + (pbRpcManager().serverFeatureList() ? "true" : "false"));
    syncRemoteUserConfigFirstConnect();
    checkSystemMetrics();
    // A state that came before the echo answer, or was kept from the previous connection, is acted
    // on at once and no query is sent.
    if (!controlledScreenLockState)
        checkScreenLockState();
    else
        handleScreenLockStateAfterPBReady();
}

void ControlStreamerModel::syncRemoteUserConfigFirstConnect() {
    // Does nothing until both the feature list and at least one screen are known, so a call that
    // comes too early is harmless.
    if (!pbRpcManager().serverFeatureList() || screenInfos.empty())
        return;
    Log::info("控制页-同步配置-满足条件执行");
    auto owner = manager.lock();
    if (!owner)
        return;
    owner->updateConfig({ScreenSourceUserType::receiveScreenInfo, ScreenSourceModelConfigFlag::all});
    auto page = controlPage(owner);
    if (!page)
        return;
    const ScreenSourceModel& screen = *owner->currentScreenInfo;
    // Both sides must be set for the user's resolution to count. With 2560x1440 configured the
    // mouse is scaled to that; with 0x0 configured on a 1920x1080 screen it is scaled to
    // 1920x1080.
    const bool configured = screen.configWidth != 0 && screen.configHeight != 0;
    const ControlDeviceWindowing::Size size =
        configured ? ControlDeviceWindowing::Size{double(screen.configWidth), double(screen.configHeight)}
                   : ControlDeviceWindowing::Size{double(screen.width), double(screen.height)};
    page->setLocalMouseResolutionSize(size);
    Log::info(std::string(configured ? "控制页-鼠标-换算大小-初始化-保留用户分辨率-实际大小-"
                                     : "控制页-鼠标-换算大小-初始化-保留用户分辨率-默认分辨率-") +
              std::to_string(int64_t(size.width)) + "x" + std::to_string(int64_t(size.height)));
}

// The caller learns nothing of a failure: without an event manager, or when serializing fails, the
// message is dropped.
void ControlStreamerModel::sendTextMessage(const VexoPb_Message& which) {
    auto owner = manager.lock();
    auto events = owner ? owner->controlEventManager() : nullptr;
    if (!events)
        return;
    std::string bytes;
    if (!events->makeMessage(which).SerializeToString(&bytes))
        return;
    (void)events->sendPbTextData(bytes);
}

void ControlStreamerModel::checkSystemMetrics() {
    Log::info("控制页-连接之后主动查询System功能-入口");
    if (isCheckSystemMetrics)
        return;
    Log::info("控制页-连接之后主动查询System功能-真查");
    VexoPb_Message which;
    auto* metrics = which.mutable_system_metrics();
    metrics->add_metrics(vexo_pb::SystemMetrics::METRIC_GENERAL);
    metrics->add_metrics(vexo_pb::SystemMetrics::METRIC_SETTING);
    sendTextMessage(which);
    // Not retried on this connection even when nothing could be sent.
    isCheckSystemMetrics = true;
}

void ControlStreamerModel::callBackSystemMetrics(const VexoPb_SystemMetrics& systemMetrics) {
    auto& storage = KeyValueStorageManager::shared();
    std::string key;
    // The manager's key comes first; deviceId, then sharedId, then an empty key stand in once the
    // manager is gone.
    if (auto owner = manager.lock())
        key = owner->deviceKey();
    else
        key = deviceId.value_or(sharedId.value_or(""));
    for (const int metric : systemMetrics.metrics()) {
        switch (metric) {
        case vexo_pb::SystemMetrics::METRIC_BEXA:
        case vexo_pb::SystemMetrics::METRIC_GENERAL:
            break;
        case vexo_pb::SystemMetrics::METRIC_SETTING: {
            Log::verbose("静音需求: 收到回来的 setting " + PbRendering::debugJson(systemMetrics));
            const bool hasSetting = systemMetrics.has_setting();
            const auto& setting = systemMetrics.setting();
            const auto& levels = pbRpcManager().serverFeatureList();
            // Below this level the stored mute values stay untouched, whereas autoLock and
            // privateScreen further down are written in either case and become false when the peer
            // lacks the level.
            if (levels && levels->ff_system_metrics() >= kSystemMetricsSetting) {
                setForDevice(storage.muteController, key, hasSetting && setting.keep_mute());
                // Restoring the sound applies only to a mute that is not permanent: keep_mute with
                // mute_permanent stores muteController true and restoreVoiceController false, and
                // keep_mute alone stores true for both.
                setForDevice(storage.restoreVoiceController, key,
                             hasSetting && !setting.mute_permanent() && setting.keep_mute());
            }
            setForDevice(storage.autoLock, key,
                         levels && levels->ff_simple_action() >= kSimpleActionAutoLock && hasSetting &&
                             setting.auto_lock());
            setForDevice(storage.privateScreen, key,
                         levels && levels->ff_system_metrics() >= kSystemMetricsPrivateScreen && hasSetting &&
                             setting.private_screen());
            break;
        }
        default:
            Log::error("不能识别类型：" + std::to_string(metric));
            break;
        }
    }
}

void ControlStreamerModel::checkScreenLockState() {
    Log::info("控制页-连接之后主动查询锁屏状态-入口");
    if (isCheckLockState)
        return;
    Log::info("控制页-连接之后主动查询锁屏状态-真查");
    VexoPb_Message which;
    which.mutable_query_system_state()->set_id(vexo_pb::QuerySystemState::SS_ID_SECURE_DESKTOP_STATE);
    sendTextMessage(which);
    isCheckLockState = true;
}

// The state is stored before readiness is tested, so that handleEchoResponse can still find it
// when the probing is not ready yet.
void ControlStreamerModel::screenLockStateChange(const VexoPb_SecureDesktopState& sdState) {
    controlledScreenLockState = sdState;
    Log::info(std::string("控制页-解锁需求 收到锁屏通知：") + (sdState.is_locked() ? "锁定" : "解锁"));
    auto owner = manager.lock();
    auto room = owner ? owner->roomManager() : nullptr;
    // Before the echo answer the state waits; the answer acts on it.
    if (room && room->probingViewModel().isReady())
        handleScreenLockStateAfterPBReady();
}

void ControlStreamerModel::handleScreenLockStateAfterPBReady() {
    if (!controlledScreenLockState || !controlledScreenLockState->is_support_auto_logon())
        return;
    auto page = controlPage(manager.lock());
    if (!page || page->roomKind() == ControlDeviceWindowing::RoomKind::assist)
        return;
    // An unlocked report also uses up the automatic unlock, so if the screen locks later in this
    // connection the user gets the bar or guide instead.
    if (!controlledScreenLockState->is_locked()) {
        isFirstAutoLock = false;
        page->updateUnlockBar();
        NotificationCenter::defaultCenter().post("didScreenUnlockNotification", page->notificationObject());
        return;
    }
    auto& storage = KeyValueStorageManager::shared();
    // While neither guide flag is set the guide path wins and isFirstAutoLock stays true, which
    // leaves the automatic unlock available for a later locked report.
    if (!storage.quickUnlockGuide.get() && !storage.hasShowQuickUnlockGuide.get()) {
        Log::info("控制页-解锁需求 展示首次引导");
        page->showUnlockBarOrGuide();
        return;
    }
    if (isFirstAutoLock) {
        Log::info("控制页-解锁需求 满足自动解锁屏幕条件");
        // One automatic unlock per connection, whatever the page does with it.
        isFirstAutoLock = false;
        page->autoUnlockDevice();
    } else {
        Log::info("控制页-解锁需求 不满足自动解锁屏幕条件");
        page->showUnlockBarOrGuide();
    }
}

bool ControlStreamerModel::checkDeviceFileTransferVersion() {
    auto owner = manager.lock();
    const std::optional<std::string> version =
        owner && owner->deviceInfo ? owner->deviceInfo->versionName : std::nullopt;
    // An unknown version counts as too old. Otherwise 0.9.0 gives false and 1.0.0 itself gives
    // true.
    if (!version || version->empty()) {
        Log::info("比对文件传输版本号-设备没有效版本信息");
        return false;
    }
    if (VersionUpdateMessageManager::compareVersions(*version, kFileTransferVersion) < 0) {
        Log::info("比对文件传输版本号-" + *version + "少于" + kFileTransferVersion);
        return false;
    }
    Log::info("比对文件传输版本号-" + *version + "大于等于" + kFileTransferVersion);
    return true;
}
