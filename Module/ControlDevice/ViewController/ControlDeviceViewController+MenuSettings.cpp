#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/ProtobufFileApi/PbApiError.h"
#include "Common/UI/Alerts.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/ControlDevice/View/Unlock/RemoteUnlockFlow.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/ViewController/ControlDevicePageViews.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/BiometricAuthManager.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Resources/AssetImage.h"
#include "Resources/LocalizedTable.h"

namespace {

using A = FloatingBallMenuAction;
using Size = FloatingBallMenuViewModel::Size;

ControlDeviceViewController::FileTransferWindows& fileTransferWindows() {
    static auto* windows = new ControlDeviceViewController::FileTransferWindows();
    return *windows;
}

bool deviceFlag(const UserDefault<KeyValueStorageManager::PerDevice<bool>>& setting, const std::string& device) {
    const auto values = setting.get();
    const auto found = values.find(device);
    return found != values.end() && found->second;
}

void setDeviceFlag(UserDefault<KeyValueStorageManager::PerDevice<bool>>& setting, const std::string& device,
                   bool value) {
    setting.modify([&](auto& values) { values[device] = value; });
}

std::optional<std::int32_t> featureLevel(ConnectManager& manager, std::int32_t (VexoPb_FeatureFlag::*field)() const) {
    const auto& levels = manager.controlStreamerModel().pbRpcManager().serverFeatureList();
    return levels ? std::optional<std::int32_t>(((*levels).*field)()) : std::nullopt;
}

QString localized(const char* key) {
    return QString::fromStdString(LocalizedTable::text(key));
}

} // namespace

void ControlDeviceViewController::setFileTransferWindows(FileTransferWindows windows) {
    fileTransferWindows() = std::move(windows);
}

void ControlDeviceViewController::switchToMenuScreenIfNeeded() {
    auto* controller = windowController();
    if (!controller || !controller->connectManager() || !floatingBallNSMenu_)
        return;
    const auto& model = floatingBallNSMenu_->viewModel();
    if (model.floatingBallType != FloatingBallMenuType::windowTab)
        return;
    auto& manager = *controller->connectManager();
    const auto& screens = manager.controlStreamerModel().screenInfos;
    std::optional<int> shown;
    for (size_t i = 0; i < screens.size(); ++i)
        if (screens[i] && manager.currentScreenInfo && screens[i]->screenId == manager.currentScreenInfo->screenId)
            shown = int(i);
    if (!shown || !model.screenIndex || *model.screenIndex == *shown || !model.screenTotalInfo ||
        int(model.screenTotalInfo->size()) <= *model.screenIndex || *model.screenIndex < 0)
        return;
    manager.switchToScreen((*model.screenTotalInfo)[size_t(*model.screenIndex)]->screenId);
}

void ControlDeviceViewController::handleNewFollowLocal(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    const auto* local = item.valueAs<Size>();
    if (!controller || !controller->connectManager() || !local)
        return;
    const std::string sizeText = FloatingBallMenuViewModel::sizeText(*local);
    Log::info("控制页-鼠标-换算大小-保留用户分辨率-动作类型:" + std::to_string(int(item.action)) + "-大小:" + sizeText);
    if (item.action != A::followLoccal)
        return;
    std::shared_ptr<ScreenSourceModel> screen;
    if (floatingBallNSMenu_)
        screen = floatingBallNSMenu_->viewModel().currentScreen();
    bool offered = true;
    if (screen && screen->resolutions) {
        offered = false;
        for (const auto& size : *screen->resolutions)
            offered = offered || (size.width == local->width && size.height == local->height);
    }
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto follow = [weak, local = *local](VideoResolution resolution) {
        auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
        auto* controller = page ? page->windowController() : nullptr;
        if (!controller || !controller->connectManager())
            return;
        controller->connectManager()->customVideoConfig.resolution = resolution;
        Log::info("页签-控制页-更新用户信息-分辨率-" +
                  FloatingBallMenuViewModel::sizeText({resolution.width, resolution.height}));
        page->localMouse_.currentResolutionSize = {local.width, local.height};
        controller->calWindowsWhenChooseResolution({local.width, local.height});
        ScreenSourceInput input;
        input.sendType = ScreenSourceModelConfigFlag::all;
        input.userType = ScreenSourceUserType::setResolution;
        page->applyVideoConfig(input, true);
    };
    if (offered) {
        Log::info("控制页-鼠标-换算大小-保留用户分辨率-跟随本机-被控有这个分辨率:" + sizeText);
        follow({local->width, local->height});
        ControlSessionAnalytics::statistics("click_video_menu_resolution",
                                            {{"content_string", "1"}, {"type_bool", true}});
        return;
    }
    Log::info("控制页-鼠标-换算大小-保留用户分辨率-跟随本机-被控没这个分辨率:" + sizeText);
    ControlSessionAnalytics::statistics("click_video_menu_resolution", {{"content_string", "1"}, {"type_bool", false}});
    if (!view()->window())
        return;
    showAlert(view()->window(), localized("Screen.Super.messageText"), localized("Screen.Super.informativeText"),
              assetImage("icon_alert_warning"), {localized("Screen.Super.confirm"), localized("Alert.no")},
              [weak, follow](int index) {
                  const bool confirmed = index == 0;
                  ControlSessionAnalytics::statistics("click_video_menu_resolution_super", {{"type_bool", confirmed}});
                  auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
                  auto* controller = page ? page->windowController() : nullptr;
                  if (!confirmed || !controller || !controller->connectManager())
                      return;
                  const auto level =
                      featureLevel(*controller->connectManager(), &VexoPb_FeatureFlag::ff_capture_setting);
                  if (!level || *level < 5) {
                      page->showControlledUpgradePrompt(3);
                      return;
                  }
                  follow({0, 0});
                  if (auto* bar = page->titleBar())
                      bar->calWindowTabViewSize();
              });
}

void ControlDeviceViewController::showExitSuperScreenAlert() {
    auto* controller = windowController();
    if (!controller || !controller->connectManager() || !view()->window())
        return;
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    showAlert(view()->window(), localized("Screen.Super.quit"), localized("Screen.Super.quitText"),
              assetImage("icon_alert_warning"), {localized("Confirm"), localized("Alert.no")}, [weak](int index) {
                  auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
                  if (!page || index != 0)
                      return;
                  if (auto* bar = page->titleBar())
                      bar->removeScreenTab(std::nullopt);
                  page->quitSuperScreen();
              });
}

void ControlDeviceViewController::quitSuperScreen() {
    auto* controller = windowController();
    if (!controller || !controller->connectManager())
        return;
    needUpdateWindowSize = true;
    VexoPb_RpcRequest request;
    request.mutable_quit_super_screen();
    auto config = std::make_shared<PbRpcRequestConfig>();
    config->timeoutInterval = 30;
    (void)controller->connectManager()
        ->controlStreamerModel()
        .pbRpcManager()
        .request(PbApi::quitSuperScreen(std::move(request)), config)
        .observe([](const Promise<VexoPb_RpcResponse>::Result& result) {
            if (result.index() == 0) {
                const auto& response = std::get<0>(result);
                Log::info("页签 - 退出超级屏-结果-" + std::to_string(response.has_quit_super_screen()
                                                                         ? response.quit_super_screen().error_code()
                                                                         : 0));
                return;
            }
            int code = 10000;
            if (const auto* error = PbApiError::from(std::get<1>(result))) {
                if (error->kind() == PbApiError::Case::requestTimeout)
                    code = 9998;
                else if (error->kind() == PbApiError::Case::nonsupportFeature)
                    code = 9999;
            }
            Log::error("控制页-配置：rpc-发送报错-" + std::to_string(code));
        });
}

void ControlDeviceViewController::handlerRemoveScreen(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    const auto* id = item.valueAs<std::int32_t>();
    if (!controller || !controller->connectManager() || !id)
        return;
    auto& model = controller->connectManager()->controlStreamerModel();
    const auto& screens = model.screenInfos;
    const bool firstVirtual = !screens.empty() && screens.front() &&
                              screens.front()->screenType == ScreenSourceModelScreenType::virtualScreen;
    Log::debug("当前屏幕数-" + std::to_string(screens.size()) + "-第一个是不是虚拟屏-" +
               (screens.empty() ? "" : std::to_string(firstVirtual)));
    if (screens.size() == 1 && firstVirtual) {
        if (view()->window())
            showAlert(view()->window(), localized("Screen.Virtual.Remove.fail"), QString(),
                      assetImage("icon_alert_warning"), {localized("Alert.iGotIt")}, [](int) {});
        return;
    }
    std::shared_ptr<ScreenSourceModel> target;
    for (const auto& screen : screens)
        if (screen && screen->screenId == *id)
            target = screen;
    if (!target || !view()->window())
        return;
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const std::int32_t screenId = *id;
    showAlert(view()->window(),
              QString::fromStdString(LocalizedTable::formatted("Screen.Virtual.Remove.title", target->displayName)),
              QString(), assetImage("icon_alert_warning"), {localized("Alert.yes"), localized("Alert.no")},
              [weak, screenId](int index) {
                  auto page = std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock());
                  auto* controller = page ? page->windowController() : nullptr;
                  if (index != 0 || !controller || !controller->connectManager())
                      return;
                  if (auto* bar = page->titleBar())
                      bar->removeScreenTab(screenId);
                  controller->connectManager()->controlStreamerModel().removeVirtualDisplay(screenId);
              });
}

void ControlDeviceViewController::authenticateForUnlockSetting(bool open, std::function<void()> completion) {
    const auto device = currentDeviceIdentify();
    if (!device)
        return;
    unlockFlow().switchTouchUnlock(
        open, [device = *device, completion](bool success, std::optional<UnlockBiometrics::Error> error) {
            if (success) {
                completion();
                return;
            }
            if (error != UnlockBiometrics::Error::systemCancel)
                return;
            BiometricAuthManager::shared().requestPassCodeAfterSystemCancel(
                device, [completion](bool passed, std::optional<BiometricError>) {
                    if (passed)
                        completion();
                });
        });
}

void ControlDeviceViewController::handleForSafeSetting(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    if (!controller || !controller->connectManager())
        return;
    auto& manager = *controller->connectManager();
    auto& model = manager.controlStreamerModel();
    auto& store = KeyValueStorageManager::shared();
    const std::string device = manager.deviceKey();
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    const auto self = [weak] { return std::dynamic_pointer_cast<ControlDeviceViewController>(weak.lock()); };
    switch (item.action) {
    case A::autoUnLockControled:
        if (store.autoUnlockSwitch(device) && store.autoUnlockTouch(device)) {
            authenticateForUnlockSetting(false, [self, device] {
                auto page = self();
                if (!page)
                    return;
                // Turning auto unlock off also forgets the saved password, as every other way off does.
                KeyValueStorageManager::shared().setAutoUnlockTouch(false, device);
                KeyValueStorageManager::shared().setAutoUnlockSwitch(false, device);
                QuickUnlockViewModel::removeSavedUnlockCode(device);
                page->refreshOpenMenu();
                page->closeUnlockViews();
            });
        } else {
            unlockFlow().switchAutoUnlockFunc([self](bool) {
                if (auto page = self())
                    page->quickUnlockModel()->isAutoUnlocking = false;
            });
        }
        return;
    case A::useTouchIDUnLock: {
        unlockFlow().closePasswordDialog();
        const bool touch = store.autoUnlockTouch(device);
        authenticateForUnlockSetting(!touch, [self, device, touch] {
            auto page = self();
            if (!page)
                return;
            KeyValueStorageManager::shared().setAutoUnlockTouch(!touch, device);
            page->refreshOpenMenu();
            page->unlockFlow().refreshUnlockBarMode();
            page->quickUnlockModel()->isAutoUnlocking = false;
        });
        return;
    }
    case A::autoLockControled: {
        const bool next = !deviceFlag(store.autoLock, device);
        const auto level = featureLevel(manager, &VexoPb_FeatureFlag::ff_simple_action);
        if (level && *level >= 2) {
            model.sendSetAutoLock(next);
            setDeviceFlag(store.autoLock, device, next);
        } else {
            showUpgradeToast();
        }
        return;
    }
    case A::privacyControled:
        model.requestPrivacyScreen(!deviceFlag(store.privateScreen, device));
        return;
    case A::muteControled: {
        const bool muted = deviceFlag(store.muteController, device);
        setDeviceFlag(store.muteController, device, !muted);
        setDeviceFlag(store.restoreVoiceController, device, !muted);
        const auto level = featureLevel(manager, &VexoPb_FeatureFlag::ff_system_metrics);
        if (!level || *level < 1) {
            Log::verbose("静音需求： 不支持");
        } else if (muted) {
            model.sendMuteRestore();
            Log::verbose("静音需求：支持，发送回到静音之前的状态");
        } else {
            model.sendMuteSystem();
            model.sendMuteTemporary();
            Log::verbose("静音需求：支持，发送静音");
        }
        return;
    }
    case A::restoreSoundControledWhenClose: {
        const bool restoring = deviceFlag(store.restoreVoiceController, device);
        setDeviceFlag(store.restoreVoiceController, device, !restoring);
        const auto level = featureLevel(manager, &VexoPb_FeatureFlag::ff_system_metrics);
        if (!level || *level < 1) {
            Log::verbose("静音需求：不支持");
            return;
        }
        Log::verbose("静音需求：支持");
        if (restoring) {
            model.sendMutePermanent();
            Log::verbose("静音需求：支持，发送静音永久");
        } else {
            model.sendMuteTemporary();
            Log::verbose("静音需求：支持，发送静音暂时");
        }
        return;
    }
    default:
        return;
    }
}

void ControlDeviceViewController::handleForMacShortcut(const FloatingBallMenuItemData& item) {
    const auto device = currentDeviceIdentify();
    if (!device)
        return;
    ControlSessionAnalytics::statistics("click_video_menu_more_controller", {});
    const bool use = !item.isCheck;
    if (controlEventManager_)
        controlEventManager_->setUseMacShortcut(use);
    setDeviceFlag(KeyValueStorageManager::shared().useMacShortcut, *device, use);
}

void ControlDeviceViewController::handleForNetworkDetail(const FloatingBallMenuItemData& item) {
    const auto device = currentDeviceIdentify();
    if (!device)
        return;
    ControlSessionAnalytics::statistics("click_video_menu_more_shortcut", {});
    setDeviceFlag(KeyValueStorageManager::shared().useNetInfo, *device, !item.isCheck);
    if (netDetail_)
        netDetail_->setVisible(!item.isCheck);
}

void ControlDeviceViewController::updateNetDetailVisibility() {
    if (!netDetail_)
        return;
    const auto device = currentDeviceIdentify();
    std::optional<bool> show;
    if (device) {
        const auto values = KeyValueStorageManager::shared().useNetInfo.get();
        if (const auto found = values.find(*device); found != values.end())
            show = found->second;
    }
    const bool visible = show.value_or(false);
    if (netDetail_->isVisible() != visible)
        netDetail_->setVisible(visible);
}

void ControlDeviceViewController::handleForHideFloatingBall(const FloatingBallMenuItemData& item) {
    const auto device = currentDeviceIdentify();
    if (!device)
        return;
    const bool hide = !item.isCheck;
    setDeviceFlag(KeyValueStorageManager::shared().hiddenFloatingBall, *device, hide);
    if (!isInFullScreen)
        return;
    if (hide)
        hideFloatingBall();
    else
        showFloatingBall();
}

void ControlDeviceViewController::openFileTransfer() {
    auto* controller = windowController();
    if (!controller || !controller->connectManager())
        return;
    auto& manager = *controller->connectManager();
    const auto room = manager.roomManager();
    if (room && room->connectType() == ControllerConnectRoomType::assist)
        return;
    Log::debug("打开文件传输");
    ControlSessionAnalytics::statistics("click_files_transfer", {{"source", "control_page"}});
    if (!manager.deviceInfo)
        return;
    if (!manager.controlStreamerModel().checkDeviceFileTransferVersion()) {
        showUpgradeToast();
        return;
    }
    const std::string deviceId = manager.deviceInfo->deviceID;
    auto& windows = fileTransferWindows();
    if (windows.bringToFront && windows.bringToFront(deviceId))
        return;
    ConnectDeviceInput input;
    input.roomManager = room;
    input.deviceId = deviceId;
    input.deviceInfo = manager.deviceInfo;
    input.enterSource = EnterSourceType::desktop;
    input.connectType = ControllerConnectRoomType::control;
    if (windows.open)
        windows.open(input);
}
