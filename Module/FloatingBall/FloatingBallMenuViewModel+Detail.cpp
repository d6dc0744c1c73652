/*
 * Builds the submenu rows from the view model's state and the settings saved for the device in
 * deviceIdentify. childItems picks a method by action, and the larger lists are put together from
 * smaller ones: the resolution list appends the scale rows, and the transition list joins quality,
 * frame limit, colour and HDR. Rows are shared pointers, so a method can put a row into its list
 * first and settle its tick afterwards. A missing device or saved entry leads to a default choice,
 * not an error. Where a method returns an optional list, nullopt means that the screen data it
 * depends on is not there.
 */
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/ViewModel/BiometricAuthManager.h"
#include "Module/FloatingBall/FloatingBallMenuViewModel.h"
#include "Resources/LocalizedTable.h"

namespace {

using A = FloatingBallMenuAction;
using Style = FloatingBallMenuStyle;
using Size = FloatingBallMenuViewModel::Size;

// The same U+2006 space that sizeText uses. That definition sits in another file's anonymous
// namespace and is not visible here, so the two must be kept equal by hand.
constexpr char kThinSpace[] = "\xE2\x80\x86";

std::string tr(const char* key) {
    return LocalizedTable::text(key);
}

// For rows whose title is a single table entry. Rows with a computed title, such as a size or a
// percentage, call makeMenuRow directly.
FloatingBallMenuItem row(A action, const char* titleKey, Style type = Style::normal) {
    return makeMenuRow(action, tr(titleKey), type);
}

// A per-device flag; absent without a device key or an entry.
std::optional<bool> flag(const UserDefault<KeyValueStorageManager::PerDevice<bool>>& setting,
                         const std::optional<std::string>& device) {
    if (!device)
        return std::nullopt;
    // Held in a local so that the container outlives the iterator taken from it below.
    const auto values = setting.get();
    const auto found = values.find(*device);
    // A stored false comes back as false and not as nullopt. With value_or(true), as in
    // getKeyboardSettingData, a device that was switched off therefore stays off, and only a
    // missing entry takes the default.
    return found == values.end() ? std::nullopt : std::optional<bool>(found->second);
}

// No device and no entry both come back as nullopt, so callers need a single test before they
// choose their default.
std::optional<CustomVideoConfig> savedConfig(const std::optional<std::string>& device) {
    return device ? CustomVideoConfigStore::entry(*device) : std::nullopt;
}

} // namespace

// Without a saved entry, or with one that has no resolution, the answer is noUse and no size.
// Otherwise the saved size is returned next to the type that userResolutionType derives from it.
// Nothing here is compared with the resolution now in use.
std::pair<UserResolutionType, std::optional<Size>> FloatingBallMenuViewModel::getUserResolutionConfing() const {
    const auto saved = savedConfig(deviceIdentify);
    if (!saved || !saved->resolution) {
        Log::info("菜单-分辨率-没有保存的选择");
        return {UserResolutionType::noUse, std::nullopt};
    }
    const Size size{saved->resolution->width, saved->resolution->height};
    const auto type = userResolutionType(saved->resolution);
    Log::info("菜单-分辨率-保存的选择-" + std::to_string(int(type)) + "-" + sizeText(size));
    return {type, size};
}

// The tick comes from comparing sizes with resolutionOriginResolution, not from the saved choice:
// the result of getUserResolutionConfing is dropped, and the call serves its log lines. The row
// order is the resolution choices, the scale rows, the screen-specific row and the shortcut hint,
// with a gap row before each later group that is present.
std::optional<FloatingBallMenuList> FloatingBallMenuViewModel::getResolutionSettingData() const {
    if (!resolutionScreen)
        return std::nullopt;
    (void)getUserResolutionConfing();
    FloatingBallMenuList list;
    if (!isAssist())
        list.push_back(followLocalRow());
    list.push_back(followControledRow());
    // Kept in a variable because its tick is decided after the loop. The list holds the same
    // object, so the later change is seen there too.
    auto other = row(A::otherResolution, "Control.Menu.other");
    list.push_back(other);
    // The first equal size wins. If follow-local and follow-controlled both carry 1920 by 1080 and
    // that is the current resolution, follow-local is ticked and follow-controlled is not.
    bool matched = false;
    for (auto& item : list) {
        // The other row is given no Size, so the null test passes over it and it can be ticked
        // only as the fallback below.
        const auto* size = item->valueAs<Size>();
        item->isCheck = !matched && size && *size == resolutionOriginResolution;
        matched = matched || item->isCheck;
    }
    if (!matched)
        other->isCheck = true;

    const auto scales = getScaleSettingData();
    // The gap is added together with the scale rows, so an empty scale list leaves no stray
    // separator.
    if (!scales.empty()) {
        list.push_back(makeGapRow());
        list.insert(list.end(), scales.begin(), scales.end());
    }
    if (const auto screen = currentScreen()) {
        // A screen has one screenType, so at most one of these two rows appears.
        if (screen->screenType == ScreenSourceModelScreenType::super) {
            list.push_back(makeGapRow());
            list.push_back(exitSuperScreenItem());
        } else if (screen->screenType == ScreenSourceModelScreenType::virtualScreen) {
            list.push_back(makeGapRow());
            list.push_back(removeVirtualScreenItem());
        }
    }
    if (screenTotalInfo && screenTotalInfo->size() != 1) {
        list.push_back(makeGapRow());
        list.push_back(row(A::unknow, "Control.Menu.switchScreen.shortcut", Style::normalNoAction));
    }
    return list;
}

// Offers the sizes that isValidResolution accepts for resolutionScreen, in the order of
// resolutionResolutions. At most one row is ticked, and none is when the current resolution is not
// among the accepted sizes.
std::optional<FloatingBallMenuList> FloatingBallMenuViewModel::switchResolutionSettingData() const {
    if (!resolutionScreen)
        return std::nullopt;
    FloatingBallMenuList list;
    for (const Size& size : resolutionResolutions) {
        if (!ConnectResolution::isValidResolution(size, *resolutionScreen))
            continue;
        auto item = makeMenuRow(A::switchResolution, sizeText(size));
        item->value = size;
        list.push_back(item);
    }
    // The resolution list checks its own row for these two.
    if (resolutionOriginResolution == followLocalSize() || resolutionOriginResolution == wholeInitResolution())
        return list;
    // Stopping at the first match keeps a size that occurs twice from getting two ticks. The
    // dereference relies on the loop above having given every row a Size.
    for (auto& item : list)
        if (*item->valueAs<Size>() == resolutionOriginResolution) {
            item->isCheck = true;
            break;
        }
    return list;
}

// Gives nothing without a current screen, one row when isScaleLowVersion is set, and otherwise one
// row per entry of dpis(). The low-version test comes before the dpiScale test, so its row appears
// even for a screen that has no scale data.
FloatingBallMenuList FloatingBallMenuViewModel::getScaleSettingData() const {
    const auto screen = currentScreen();
    if (!screen)
        return {};
    if (isScaleLowVersion) {
        auto item = row(A::screenScale, "Screen.Scale.title");
        item->value = std::int32_t(0);
        return {item};
    }
    if (!screen->dpiScale)
        return {};
    FloatingBallMenuList list;
    const auto& dpi = *screen->dpiScale;
    // With the scales 100, 125 and 150, a recommended 125 and a current 150, the second title gets
    // the recommend text after 125% and the third row is ticked. A current scale outside the list
    // leaves all rows unticked.
    for (const auto scale : dpi.dpis()) {
        std::string title = tr("Screen.Scale.title") + " " + std::to_string(scale) + "%";
        if (std::int32_t(scale) == std::int32_t(dpi.recommended_dpi()))
            title += tr("Screen.Scale.recommend");
        auto item = makeMenuRow(A::screenScale, std::move(title));
        item->value = std::int32_t(scale);
        item->isCheck = std::int32_t(scale) == std::int32_t(dpi.current_dpi());
        list.push_back(item);
    }
    return list;
}

std::optional<FloatingBallMenuList> FloatingBallMenuViewModel::getScreenSettingData() const {
    // A non-null current screen proves that screenTotalInfo and screenIndex are both set, which
    // the dereferences below depend on.
    if (!currentScreen())
        return std::nullopt;
    FloatingBallMenuList list;
    for (size_t i = 0; i < screenTotalInfo->size(); ++i) {
        // Titles count from 1 while the tick compares the zero-based index, so the entry at index
        // 0 is titled with 1. The value is the screenId, not the position in the list.
        auto item = makeMenuRow(A::switchScreen,
                                LocalizedTable::formatted("Control.Menu.switchScreen") + std::to_string(i + 1));
        item->isCheck = int(i) == *screenIndex;
        item->value = std::int32_t((*screenTotalInfo)[i]->screenId);
        list.push_back(item);
    }
    // The list holds at least the current screen at this point, so a size other than 1 means two
    // or more.
    if (screenTotalInfo->size() != 1)
        list.push_back(row(A::unknow, "Control.Menu.switchScreen.shortcut", Style::normalNoAction));
    return list;
}

// Puts a gap row before each part after the quality rows. The parts have 5, 4, 2 and 1 rows, which
// makes 15 rows with the three gaps.
FloatingBallMenuList FloatingBallMenuViewModel::getTransitionSettingData() const {
    FloatingBallMenuList list = getQualitySettingData();
    for (auto part : {getFrameLimitSettingData(), getColorSettingData(), getHDRSettingData()}) {
        list.push_back(makeGapRow());
        list.insert(list.end(), part.begin(), part.end());
    }
    return list;
}

// Gives four fixed levels followed by the custom bitrate row. A missing config and a raw value
// that fromRawValue does not know both become unknown, which ticks the automatic level.
FloatingBallMenuList FloatingBallMenuViewModel::getQualitySettingData() const {
    const auto saved = savedConfig(deviceIdentify);
    const FrameQualityType level =
        saved ? fromRawValue<FrameQualityType>(saved->frameQuality).value_or(FrameQualityType::unknown)
              : FrameQualityType::unknown;
    // A custom bitrate outranks the saved level: with hd saved and startCustomBitrate on, the hd
    // row stays unticked and the custom row gets the tick.
    const bool custom = saved && saved->startCustomBitrate.value_or(false);
    // An override replaces the whole title, rate included. Without one, the table text is followed
    // by the thin space and the default rate, for example 20M.
    const auto title = [](const std::optional<std::string>& override, const char* key, const char* rate) {
        return override ? *override : tr(key) + kThinSpace + rate;
    };
    struct Level {
        std::string title;
        FrameQualityType value;
        bool checked;
    };
    const Level levels[] = {
        {qualitySettingAutoTitle.value_or(tr("Control.Menu.Quality.auto")), FrameQualityType::automatic,
         level == FrameQualityType::unknown || level == FrameQualityType::automatic},
        {title(qualitySettingBlueTitle, "Control.Menu.Quality.original", "20M"), FrameQualityType::bluray,
         level == FrameQualityType::bluray},
        {title(qualitySettingHighDefinitionTitle, "Control.Menu.Quality.highDefinition", "8M"), FrameQualityType::hd,
         level == FrameQualityType::hd},
        {title(qualitySettingNormalTitle, "Control.Menu.Quality.normal", "2M"), FrameQualityType::general,
         level == FrameQualityType::general},
    };
    FloatingBallMenuList list;
    for (const auto& entry : levels) {
        auto item = makeMenuRow(A::qualitySetting, entry.title);
        item->value = entry.value;
        item->isCheck = !custom && entry.checked;
        if (item->isCheck)
            Log::info("菜单-画质-选中-" + item->title);
        list.push_back(item);
    }
    // Has no value, unlike the level rows. childItems answers this action with the row from
    // getCustomBitrateData.
    auto customRow = row(A::customBitrateSetting, "Control.Menu.CustomBitrateSetting.title");
    customRow->isCheck = custom;
    if (custom)
        Log::info("菜单-画质-选中-" + customRow->title);
    list.push_back(customRow);
    return list;
}

FloatingBallMenuList FloatingBallMenuViewModel::getFrameLimitSettingData() const {
    const auto saved = savedConfig(deviceIdentify);
    // No saved config and an unknown raw value both fall back to middle.
    const FpsType current = saved ? fromRawValue<FpsType>(saved->fps).value_or(FpsType::middle) : FpsType::middle;
    const std::pair<const char*, FpsType> rows[] = {{"Control.Menu.FrameLimit.noLimit", FpsType::noLimit},
                                                    {"Control.Menu.FrameLimit.high", FpsType::high},
                                                    {"Control.Menu.FrameLimit.middle", FpsType::middle},
                                                    {"Control.Menu.FrameLimit.low", FpsType::low}};
    FloatingBallMenuList list;
    for (const auto& [key, type] : rows) {
        auto item = row(A::frameLimitSetting, key);
        item->value = type;
        item->isCheck = type == current;
        list.push_back(item);
    }
    return list;
}

FloatingBallMenuList FloatingBallMenuViewModel::getColorSettingData() const {
    const auto saved = savedConfig(deviceIdentify);
    // Two fallbacks meet here: no config at all, and a config without a colour. Both count as
    // normal.
    const ColorSettingType color = saved ? saved->color.value_or(ColorSettingType::normal) : ColorSettingType::normal;
    auto trueColor = row(A::colorSetting, "Control.Menu.VideoColor.tureColor");
    trueColor->value = ColorSettingType::trueColor;
    trueColor->isCheck = color == ColorSettingType::trueColor;
    auto normal = row(A::colorSetting, "Control.Menu.VideoColor.normalColor");
    normal->value = ColorSettingType::normal;
    normal->isCheck = color == ColorSettingType::normal;
    return {trueColor, normal};
}

FloatingBallMenuList FloatingBallMenuViewModel::getHDRSettingData() const {
    const auto saved = savedConfig(deviceIdentify);
    auto item = row(A::hdrSetting, "hdr.menu.title");
    item->isCheck = saved && saved->useHDR == HDRSettingType::open;
    // The value repeats the present state, so it is close when the row is unticked. It is not the
    // state a click would lead to.
    item->value = item->isCheck ? HDRSettingType::open : HDRSettingType::close;
    return {item};
}

// Gives one row that holds the bitrate as std::int64_t, so valueAs has to ask for that type. The
// value and the enabled flag are independent: a saved 12 with startCustomBitrate off still yields
// 12, in a disabled row. With no saved value it is 30.
FloatingBallMenuList FloatingBallMenuViewModel::getCustomBitrateData() const {
    const auto saved = savedConfig(deviceIdentify);
    auto item = makeMenuRow(A::customBitrateDetail, {}, Style::customBitrate);
    item->deviceIdentify = deviceIdentify;
    item->value = std::int64_t(saved && saved->customBitrateValue ? *saved->customBitrateValue : 30);
    item->isEnable = saved && saved->startCustomBitrate.value_or(false);
    return {item};
}

FloatingBallMenuList FloatingBallMenuViewModel::getZoomSettingData() const {
    const auto saved = savedConfig(deviceIdentify);
    // Only renderMode 1 selects the true ratio. Any other mode, or no saved config, means scaling,
    // so exactly one of the two rows is ticked.
    const bool original = saved && saved->renderMode == 1;
    auto scale = row(A::zoomByScale, "Control.Menu.WindowSetting.adaptive");
    scale->value = WindowType::scale;
    scale->isCheck = !original;
    auto trueRatio = row(A::zoomByTrueRatio, "Control.Menu.WindowSetting.originResolution");
    trueRatio->value = WindowType::trueRatio;
    trueRatio->isCheck = original;
    return {scale, trueRatio};
}

FloatingBallMenuList FloatingBallMenuViewModel::getSoundSettingData() const {
    return {row(A::soundSlieder, "Control.Volume.title", Style::volumeSlider)};
}

// Two rows depend on another one: touch is enabled only while unlock is ticked, and restore only
// while mute is ticked. Each parent row must therefore have its tick before the dependent row is
// filled in. A disabled row still shows its own saved tick.
FloatingBallMenuList FloatingBallMenuViewModel::getSafeSettingData() const {
    auto& store = KeyValueStorageManager::shared();
    FloatingBallMenuList list;
    auto unlock = row(A::autoUnLockControled, "Control.Unlock.title", Style::description);
    unlock->subTitle = tr("Control.Unlock.subTitle");
    // The device test comes first because the dereference after it needs a device; without one the
    // row is unticked.
    unlock->isCheck = deviceIdentify && store.autoUnlockSwitch(*deviceIdentify);
    list.push_back(unlock);
    // An empty canUseBiometrics hands the question to the shared manager. A false answer leaves
    // the touch row out altogether instead of disabling it.
    const bool biometrics = canUseBiometrics ? canUseBiometrics()
                                             : BiometricAuthManager::shared().canUseBiometricAuthentication() ==
                                                   BiometricAvailability::available;
    if (biometrics) {
        auto touch = row(A::useTouchIDUnLock, "Control.Unlock.touchID", Style::description);
        touch->subTitle = tr("Control.Unlock.touchIDDesc");
        touch->isEnable = unlock->isCheck;
        touch->isCheck = deviceIdentify && store.autoUnlockTouch(*deviceIdentify);
        list.push_back(touch);
    }
    list.push_back(makeGapRow());
    auto lock = row(A::autoLockControled, "Control.AutoLock.title", Style::description);
    lock->isCheck = flag(store.autoLock, deviceIdentify).value_or(false);
    list.push_back(lock);
    auto privacy = row(A::privacyControled, "Control.Privacy.title", Style::description);
    privacy->subTitle = tr("Control.Privacy.subTitle");
    privacy->isCheck = flag(store.privateScreen, deviceIdentify).value_or(false);
    list.push_back(privacy);
    auto mute = row(A::muteControled, "Control.Volume.mute", Style::description);
    mute->isCheck = flag(store.muteController, deviceIdentify).value_or(false);
    // The subtitle follows the tick set just above, so the order matters. Without a device the row
    // gets no subtitle from here.
    if (deviceIdentify)
        mute->subTitle = tr(mute->isCheck ? "Control.Volume.subTitleMuted" : "Control.Volume.subTitle");
    list.push_back(mute);
    auto restore = row(A::restoreSoundControledWhenClose, "Control.Volume.thirdTitle");
    restore->isEnable = mute->isCheck;
    restore->isCheck = flag(store.restoreVoiceController, deviceIdentify).value_or(false);
    list.push_back(restore);
    return list;
}

// The keyboard action leads one level deeper, since childItems answers it with
// getKeyboardSettingData.
FloatingBallMenuList FloatingBallMenuViewModel::getDeviceSettingData() const {
    auto keyboard = row(A::keyboard, "Control.Menu.keyboard");
    keyboard->image = "control_icon_keyboard_setting";
    keyboard->hoverImage = "control_icon_keyboard_setting_hover";
    return {keyboard};
}

FloatingBallMenuList FloatingBallMenuViewModel::getKeyboardSettingData() const {
    auto item = row(A::useMacShortCut, "Control.Menu.useMacShortcut", Style::description);
    item->subTitle = tr("Control.Menu.useMacShortcut.detail");
    // The default here is on, while the other flags read in these lists default to off.
    item->isCheck = flag(KeyValueStorageManager::shared().useMacShortcut, deviceIdentify).value_or(true);
    return {item};
}

FloatingBallMenuList FloatingBallMenuViewModel::getMoreSettingData() const {
    auto& store = KeyValueStorageManager::shared();
    FloatingBallMenuList list;
    // The file transfer row and its gap belong together, so an assist session starts directly with
    // the network row.
    if (!isAssist()) {
        auto files = row(A::openFileTransfer, "FileTrans.windowsTitle");
        files->image = "icon_menu_fileTransfer";
        files->hoverImage = "icon_menu_fileTransferHover";
        list.push_back(files);
        list.push_back(makeGapRow());
    }
    auto network = row(A::showNetworkDetail, "Control.Menu.network");
    network->isCheck = flag(store.useNetInfo, deviceIdentify).value_or(false);
    list.push_back(network);
    auto hide = row(A::hideFloatingBallInFullScreen, "Control.Floating.hidden");
    hide->isCheck = flag(store.hiddenFloatingBall, deviceIdentify).value_or(false);
    // The shortcut is command, control and g. The tick shows the saved flag, not whether the ball
    // is hidden at this moment.
    hide->keyEquivalent = "g";
    hide->keyEquivalentModifierMask = MenuKeyModifier::command | MenuKeyModifier::control;
    list.push_back(hide);
    return list;
}
