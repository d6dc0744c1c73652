/*
 * Carries out what the user picks in the floating ball's menu. handleFloatingBallMenu receives the
 * pick and hands it to a handler by its action. The video handlers check that the controlled side
 * and the negotiated limits allow the choice, write it into the connection's customVideoConfig and
 * tell whether it should go out. applyVideoConfig then stores that configuration, restarts
 * rendering and, if asked, sends it. A handler therefore has to change the configuration before
 * applyVideoConfig runs.
 */
#include "Common/Log/Log.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/ToastLevel.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Resources/LocalizedTable.h"

#include <QApplication>

namespace {

using A = FloatingBallMenuAction;
using Flag = ScreenSourceModelConfigFlag;
using Reason = ScreenSourceUserType;
using Size = FloatingBallMenuViewModel::Size;

ScreenSourceInput reason(Flag flag, Reason user) {
    ScreenSourceInput input;
    input.sendType = flag;
    input.userType = user;
    return input;
}

// The level of one feature of the controlled side; nothing before the echo handshake delivered them.
std::optional<std::int32_t> captureSettingLevel(ConnectManager& manager) {
    const auto& levels = manager.controlStreamerModel().pbRpcManager().serverFeatureList();
    return levels ? std::optional<std::int32_t>(levels->ff_capture_setting()) : std::nullopt;
}

// A level not delivered yet counts as not reached, so the features behind this check are refused
// until the handshake is done. The handlers ask for 2 to follow the remote resolution, 3 for
// colour, 5 for scaling and 6 for HDR.
bool reaches(ConnectManager& manager, std::int32_t minimum) {
    const auto level = captureSettingLevel(manager);
    return level && *level >= minimum;
}

FrameQualityType storedQuality(std::int32_t raw) {
    // A stored number that matches no quality is treated as automatic.
    return fromRawValue<FrameQualityType>(raw).value_or(FrameQualityType::automatic);
}

// An empty list counts as no negotiation. The handlers then skip the match checks and let the
// choice through, since there are no limits to hold it against.
bool hasNegotiation(ControlStreamerModel& model) {
    return model.negotiateInfo && !model.negotiateInfo->maxFrameQualityInfos.empty();
}

void report(std::string_view event, const std::vector<StatisticsParam>& params = {}) {
    ControlSessionAnalytics::statistics(event, params);
}

} // namespace

std::optional<std::string> ControlDeviceViewController::currentDeviceIdentify() const {
    auto* controller = windowController();
    if (!controller || !controller->connectManager())
        return std::nullopt;
    return controller->connectManager()->deviceKey();
}

void ControlDeviceViewController::showUpgradeToast() {
    if (isViewLoaded())
        myToast().showToast(QString::fromStdString(LocalizedTable::text("Control.Update.toast")), std::nullopt, view(),
                            true, ToastLevel::noIcon, 1, 80, true);
}

// Entry point for every pick delivered through the menu's delegate. The mouse flags are put back
// first, whatever the action, since a pick ends the menu's hold on the pointer.
void ControlDeviceViewController::handleFloatingBallMenu(const FloatingBallMenuOutput& output) {
    if (!output.baseData)
        return;
    const auto& item = *output.baseData;
    const A action = item.action;
    localMouse_.isControlOpenMenu = false;
    if (!localMouse_.needHandleUserUnlockGameMode)
        localMouse_.needHandleFloatingBallAction = true;
    // Settling works with the ball's frame and the page limits taken at the time of the call,
    // which a change of the page's size would outdate, so the resolution picks do not schedule it.
    if (action != A::followLoccal && action != A::followControled && action != A::switchResolution)
        noActionForFloatingBall();
    // Done before the dispatch, so that the handlers, several of which read the manager's current
    // screen, see the result.
    switchToMenuScreenIfNeeded();
    switch (action) {
    case A::quitControl:
        if (floatingBallNSMenu_)
            floatingBallNSMenu_->cancelTrackingWithoutAnimation();
        if (isViewLoaded() && view()->window())
            view()->window()->close();
        return;
    case A::followLoccal:
        handleNewFollowLocal(item);
        return;
    case A::followControled:
    case A::switchResolution: {
        // The handler's answer only decides about sending: after a refusal the configuration is
        // still stored and the rendering restarted, but nothing goes to the device.
        const bool send = handleForResolutionSetting(item);
        applyVideoConfig(reason(Flag::all, Reason::setResolution), send);
        return;
    }
    case A::screenScale:
        handleForScreenScale(item);
        return;
    case A::exitSuperScreen:
        showExitSuperScreenAlert();
        return;
    case A::removeVirtualScreen:
        handlerRemoveScreen(item);
        return;
    case A::autoUnLockControled:
    case A::useTouchIDUnLock:
    case A::autoLockControled:
    case A::privacyControled:
    case A::muteControled:
    case A::restoreSoundControledWhenClose:
        handleForSafeSetting(item);
        return;
    case A::openFileTransfer:
        openFileTransfer();
        return;
    case A::showNetworkDetail:
        handleForNetworkDetail(item);
        return;
    case A::hideFloatingBallInFullScreen:
        handleForHideFloatingBall(item);
        return;
    case A::zoomByScale:
    case A::zoomByTrueRatio:
        // Zooming concerns only how this side draws the picture, so the configuration is stored
        // and rendering restarted without a message to the device.
        handleForZoomSetting(item);
        applyVideoConfig(reason(Flag::all, Reason::receiveScreenInfo), false);
        return;
    case A::frameLimitSetting:
    case A::colorSetting:
    case A::hdrSetting:
    case A::qualitySetting:
        handleForTransitionSetting(item);
        return;
    case A::switchScreen:
        handleForSwitchScreen(item);
        return;
    case A::useMacShortCut:
        handleForMacShortcut(item);
        return;
    case A::customBitrateDetail:
        // The handler needs the whole output, because the switch or slider value travels in its
        // sub action and not in the row itself.
        applyCustomBitrateResult(handleForCustomBitrateSetting(output));
        return;
    default:
        return;
    }
}

// Makes the present customVideoConfig take effect: saves it under the device key, stops and starts
// rendering so that it begins anew with the changed values, then sends if asked. input says what
// changed and why, and is read only when needSend is true. Without a connection nothing happens.
void ControlDeviceViewController::applyVideoConfig(const ScreenSourceInput& input, bool needSend) {
    auto* controller = windowController();
    if (!controller || !controller->connectManager())
        return;
    auto& manager = *controller->connectManager();
    CustomVideoConfigStore::store(manager.deviceKey(), manager.customVideoConfig);
    manager.stopVideoRender();
    manager.startVideoRender();
    if (needSend)
        manager.updateConfig(input);
    scrollViewDidScroll();
}

// Handles the four settings of the stream itself. For colour, HDR and quality a handler that
// returns false has refused the pick or found no usable value, and then nothing is stored,
// restarted or sent.
void ControlDeviceViewController::handleForTransitionSetting(const FloatingBallMenuItemData& item) {
    switch (item.action) {
    case A::frameLimitSetting: {
        auto* config = customVideoConfig();
        if (!config)
            return;
        if (const auto* type = item.valueAs<FpsType>()) {
            const auto fps = std::int32_t(rawValue(*type));
            config->fps = fps;
            report("click_video_menu_frameRate", {{"type_string", std::to_string(fps) + "fps"}});
        }
        // A row without a value still sends the configuration as it is.
        applyVideoConfig(reason(Flag::fps, Reason::setFps), true);
        return;
    }
    case A::colorSetting:
        if (handleForColorSetting(item))
            applyVideoConfig(reason(Flag::color, Reason::setColor), true);
        return;
    case A::hdrSetting:
        if (handleForHDRSettingAndNeedUpdateConfig(item))
            applyVideoConfig(reason(Flag::hdr, Reason::setHDR), true);
        return;
    case A::qualitySetting:
        if (handleForQualitySetting(item))
            applyVideoConfig(reason(Flag::frameQuality, Reason::setFrameQuality), true);
        return;
    default:
        return;
    }
}

// Returns true when the configuration should go out, and false without a connection, without a
// quality in the row, or after an alert has told the user why the choice is impossible.
bool ControlDeviceViewController::handleForQualitySetting(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    const auto* quality = item.valueAs<FrameQualityType>();
    if (!controller || !controller->connectManager() || !quality)
        return false;
    auto& manager = *controller->connectManager();
    auto& config = manager.customVideoConfig;
    auto& model = manager.controlStreamerModel();
    NegotiateInfoMatchInput input;
    input.quality = *quality;
    // Settings the user never touched count as HDR off, and below as normal colour.
    input.bitDepth = config.useHDR.value_or(HDRSettingType::close);
    input.chromaSampling = config.color.value_or(ColorSettingType::normal);
    // The negotiated limits are asked about only while true colour or HDR is on; with both off,
    // each quality is accepted without the check.
    if (hasNegotiation(model) &&
        (input.chromaSampling == ColorSettingType::trueColor || input.bitDepth == HDRSettingType::open)) {
        const auto result = model.isMatchFrameQualityForNewNegotiate(input);
        if (result == NegotiateInfoSupportResult::notSupport ||
            result == NegotiateInfoSupportResult::notMatchFrameQuality) {
            // The pick is blocked only if a reason can be shown. Without one it goes through, so a
            // refusal never happens silently here.
            if (const auto why = model.getFrameQualityNotSupportReason(result)) {
                showFrameQualityNotSupportAlert(why);
                return false;
            }
        }
    }
    std::string type;
    switch (*quality) {
    case FrameQualityType::general:
        type = "general";
        break;
    case FrameQualityType::hd:
        type = "high";
        break;
    case FrameQualityType::bluray:
        type = "blue";
        break;
    case FrameQualityType::automatic:
        type = "auto";
        model.resetAutoQualityReport();
        break;
    default:
        break;
    }
    // Picking one of the four known qualities switches the custom bitrate off, as the two exclude
    // each other. For another value type stays empty and the configuration is left alone.
    if (!type.empty()) {
        config.startCustomBitrate = false;
        config.frameQuality = std::int32_t(rawValue(*quality));
    }
    report("click_video_menu_quality", {{"type_string", type}});
    return true;
}

bool ControlDeviceViewController::handleForColorSetting(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    const auto* color = item.valueAs<ColorSettingType>();
    if (!controller || !controller->connectManager() || !color)
        return false;
    auto& manager = *controller->connectManager();
    auto& model = manager.controlStreamerModel();
    if (!reaches(manager, 3)) {
        // Only the true colour row, recognised by its localised title, explains the refusal; the
        // other row is refused quietly.
        if (item.title == LocalizedTable::text("Control.Menu.VideoColor.tureColor"))
            showUpgradeToast();
        return false;
    }
    const auto& decoders = model.decodeCapabilityModel;
    // True colour needs 4:4:4 chroma, so what the local H.264 and H.265 decoders can do is checked
    // before the negotiated limits. Decoder facts that are not known yet count as no support.
    if (!decoders || !decodeCapabilitySupports444(decoders->decodeH264, decoders->decodeH265)) {
        showNoSupportRealColorToast();
        return false;
    }
    auto& config = manager.customVideoConfig;
    NegotiateInfoMatchInput input;
    input.chromaSampling = *color;
    input.quality = storedQuality(config.frameQuality);
    input.bitDepth = config.useHDR.value_or(HDRSettingType::close);
    if (hasNegotiation(model)) {
        const auto result = model.isMatchColorForNewNegotiate(input);
        // Stricter than the quality check: each result other than support blocks the pick,
        // provided there is a reason to show.
        if (result != NegotiateInfoSupportResult::support)
            if (const auto why = model.getColorNotSupportReason(result)) {
                showColorNotSupportAlert(result, why);
                return false;
            }
    }
    config.color = *color;
    return true;
}

// The row carries the state HDR has now, not the one wanted, so a pick flips it: a row holding
// open turns HDR off, and one holding close turns it on.
bool ControlDeviceViewController::handleForHDRSettingAndNeedUpdateConfig(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    const auto* state = item.valueAs<HDRSettingType>();
    if (!controller || !controller->connectManager() || !state)
        return false;
    auto& manager = *controller->connectManager();
    auto& model = manager.controlStreamerModel();
    if (!reaches(manager, 6)) {
        showControlledUpgradePrompt(4);
        Log::info("控制页-HDR-版本不满足)");
        return false;
    }
    auto& config = manager.customVideoConfig;
    const bool isOpen = *state == HDRSettingType::open;
    NegotiateInfoMatchInput input;
    input.quality = storedQuality(config.frameQuality);
    input.chromaSampling = config.color.value_or(ColorSettingType::normal);
    // The match is asked about the state the pick would lead to, together with the quality and
    // colour already chosen.
    input.bitDepth = isOpen ? HDRSettingType::close : HDRSettingType::open;
    if (hasNegotiation(model)) {
        const auto result = model.isMatchHDRForNewNegotiate(input);
        if (result != NegotiateInfoSupportResult::support)
            if (const auto why = model.getHDRNotSupportReason(result)) {
                showHDRNotSupportAlert(result, why);
                return false;
            }
    }
    config.useHDR = isOpen ? HDRSettingType::close : HDRSettingType::open;
    // Chosen by the old state like the setting itself: if HDR was open, the toast says that it is
    // now closed.
    const char* toast = isOpen ? "Control.Menu.NegotiateInfo.HDR.close" : "Control.Menu.NegotiateInfo.HDR.open";
    // Without an active window in this application there is nothing to show the toast on, and the
    // setting changes without it.
    if (QWidget* key = QApplication::activeWindow())
        myToast().showToast(QString::fromStdString(LocalizedTable::text(toast)), std::nullopt, key, true,
                            ToastLevel::noIcon, 1, 80, true);
    return true;
}

// Records the picked resolution, lets the window controller refit the windows to it and returns
// true if it should be sent. Following the controlled side and picking a size go through the same
// steps, but only the former needs a minimum feature level.
bool ControlDeviceViewController::handleForResolutionSetting(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    const auto* size = item.valueAs<Size>();
    if (!controller || !controller->connectManager() || !size)
        return false;
    auto& manager = *controller->connectManager();
    const std::string sizeText = FloatingBallMenuViewModel::sizeText(*size);
    Log::info("控制页-鼠标-换算大小-保留用户分辨率-动作类型:" + std::to_string(int(item.action)) + "-大小:" + sizeText);
    if (item.action == A::followControled) {
        // The pair -1, -1 marks following the controlled side in place of a fixed size. The
        // windows cannot be fitted to that, so the size carried by the row is used for them below.
        manager.customVideoConfig.resolution = VideoResolution{-1, -1};
        Log::info("页签-控制页-更新用户信息-分辨率-(-1,-1)");
        if (!reaches(manager, 2)) {
            showUpgradeToast();
            Log::info("控制页-鼠标-换算大小-保留用户分辨率-跟随远端-版本不满足)");
            return false;
        }
        localMouse_.currentResolutionSize = {size->width, size->height};
        controller->calWindowsWhenChooseResolution({size->width, size->height});
        Log::info("控制页-鼠标-换算大小-保留用户分辨率-跟随远端-" + sizeText);
        report("click_video_menu_resolution", {{"content_string", "0"}});
        return true;
    }
    manager.customVideoConfig.resolution = VideoResolution{size->width, size->height};
    Log::info("页签-控制页-更新用户信息-分辨率-" + sizeText);
    localMouse_.currentResolutionSize = {size->width, size->height};
    controller->calWindowsWhenChooseResolution({size->width, size->height});
    Log::info("控制页-鼠标-换算大小-保留用户分辨率-选了值的-" + sizeText);
    report("click_video_menu_resolution", {{"content_string", "2"}});
    return true;
}

void ControlDeviceViewController::handleForZoomSetting(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    auto* config = customVideoConfig();
    if (!controller || !config || (item.action != A::zoomByScale && item.action != A::zoomByTrueRatio))
        return;
    const bool original = item.action == A::zoomByTrueRatio;
    // Read before renderMode is overwritten on the next line; afterwards the comparison would
    // always find them equal.
    const bool changed = config->renderMode != (original ? 1 : 0);
    config->renderMode = original ? 1 : 0;
    setScrollView(int(config->renderMode));
    Log::info(original ? "calRemoteFrameSize - 被调用 - 用户设置-原始分辨率"
                       : "calRemoteFrameSize - 被调用 - 用户设置-自适应窗口");
    controller->calRemoteFrameSize(true);
    // Picking the mode that is already active still sets up the scroll view and recalculates the
    // frame, but skips the render switch.
    if (changed)
        renderForMode();
    report("click_video_menu_window", {{"type_string", original ? "origin" : "auto"}});
}

void ControlDeviceViewController::handleForScreenScale(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    const auto* scale = item.valueAs<std::int32_t>();
    if (!controller || !controller->connectManager() || !scale)
        return;
    auto& manager = *controller->connectManager();
    if (!reaches(manager, 5)) {
        showControlledUpgradePrompt(3);
        return;
    }
    // Kept on the screen and not in customVideoConfig, and set before the call below so that the
    // new value is in place when the configuration goes out.
    manager.currentScreenInfo->userSelectedScaled = *scale;
    applyVideoConfig(reason(Flag::scale, Reason::setScreen), true);
    const auto& dpi = manager.currentScreenInfo->dpiScale;
    // Reported as "auto" only if the recommended value is known and equal: with 150 recommended,
    // picking 150 reports "auto" and picking 125 reports "125". Without a recommendation the
    // number is reported.
    const bool recommended = dpi && dpi->recommended_dpi() == *scale;
    report("click_video_menu_zoom", {{"type_string", recommended ? std::string("auto") : std::to_string(*scale)}});
}

void ControlDeviceViewController::handleForSwitchScreen(const FloatingBallMenuItemData& item) {
    auto* controller = windowController();
    const auto* screen = item.valueAs<std::int32_t>();
    if (!controller || !controller->connectManager() || !screen)
        return;
    report("click_video_menu_screen_index");
    controller->connectManager()->switchToScreen(*screen);
    // Called without an id, so it reads the manager's current screen and has to come after the
    // switch. True also rebuilds the menu if it is still open.
    updateResolutionForMenu(true, std::nullopt);
}

// Takes the custom bitrate switch or slider into the configuration and returns what
// applyCustomBitrateResult should do: 0 for no change, 1 to send the custom bitrate, 2 to go back
// to the chosen quality. Turning the switch on gives 1 and turning it off gives 2.
int ControlDeviceViewController::handleForCustomBitrateSetting(const FloatingBallMenuOutput& output) {
    auto* config = customVideoConfig();
    if (!config || !output.baseData || output.baseData->action != A::customBitrateDetail || !output.subActionData)
        return 0;
    const auto& sub = *output.subActionData;
    if (sub.action == A::startCustomBitrateSetting) {
        if (const auto* on = sub.valueAs<bool>()) {
            config->startCustomBitrate = *on;
            Log::info(*on ? "控制页-自定义码率回调-打开开关" : "控制页-自定义码率回调-关闭开关");
            return *on ? 1 : 2;
        }
        return 0;
    }
    if (sub.action == A::selectCustomBitrateRange) {
        const auto* value = sub.valueAs<std::int64_t>();
        // The slider counts only while the switch is on, and only from 1 to 500 inclusive: 500 is
        // stored and gives 1, while 501 leaves the old value and gives 0.
        if (value && *value >= 1 && *value <= 500 && config->startCustomBitrate.value_or(false)) {
            config->customBitrateValue = *value;
            Log::info("控制页-自定义码率回调-拖动值-" + std::to_string(*value));
            return 1;
        }
    }
    return 0;
}

// Both results send the frame quality part and differ in the user's reason that goes with it.
// Result 0 applies nothing, yet the menu is refreshed all the same, so that its rows are drawn
// again from what the configuration really holds.
void ControlDeviceViewController::applyCustomBitrateResult(int result) {
    if (result == 1)
        applyVideoConfig(reason(Flag::frameQuality, Reason::setCustomBitRate), true);
    else if (result == 2)
        applyVideoConfig(reason(Flag::frameQuality, Reason::setFrameQuality), true);
    if (!floatingBallNSMenu_)
        return;
    floatingBallNSMenu_->refreshRootMenu(false);
    floatingBallNSMenu_->refreshDetailMenus(FloatingBallNSMenu::DetailGroup::detail, false);
    floatingBallNSMenu_->refreshDetailMenus(FloatingBallNSMenu::DetailGroup::versionDetail, false);
}

// Tells whether the controlled side has reached level 4; no connection or a level still unknown
// counts as no. With showUpgrade false it only answers and leaves the screen as it is.
bool ControlDeviceViewController::checkControlledFeature(bool showUpgrade) {
    auto* controller = windowController();
    if (controller && controller->connectManager() && reaches(*controller->connectManager(), 4))
        return true;
    if (showUpgrade) {
        // The menu is closed first so that it does not lie over the upgrade prompt. The prompt
        // itself needs a connection, so without one the menu just closes.
        if (floatingBallNSMenu_)
            floatingBallNSMenu_->cancelTrackingWithoutAnimation();
        if (controller && controller->connectManager())
            showControlledUpgradePrompt(2);
    }
    return false;
}
