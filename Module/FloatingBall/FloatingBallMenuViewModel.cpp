/*
 * Decides which actions the menu has at each level and turns them into rows. rootMenuActions gives
 * the top level in display order, rootItemData makes the row for one action, and childItems
 * returns the rows of its submenu. floatingBallType chooses between the floating ball layout and
 * the window tab layout, and an assist session drops some entries from either. The follow-local
 * row writes windowTabsIsFollowLocal and the follow-controlled row reads it, so root rows have to
 * be made in the order that rootMenuActions lists them.
 */
#include "Module/FloatingBall/FloatingBallMenuViewModel.h"

#include "Module/ControlDevice/ViewModel/BiometricAuthManager.h"
#include "Resources/LocalizedTable.h"

#include <cmath>

namespace {

using A = FloatingBallMenuAction;
using Style = FloatingBallMenuStyle;

// U+2006 SIX-PER-EM SPACE, U+00D7 MULTIPLICATION SIGN, U+FF08 / U+FF09 full-width parentheses.
constexpr char kThinSpace[] = "\xE2\x80\x86";
constexpr char kTimes[] = "\xC3\x97";
constexpr char kOpenParen[] = "\xEF\xBC\x88";
constexpr char kCloseParen[] = "\xEF\xBC\x89";

std::string tr(const char* key) {
    return LocalizedTable::text(key);
}

// Leaves the style at the default of makeMenuRow, which is normal.
FloatingBallMenuItem imageRow(A action, const char* titleKey, const char* image, const char* hover) {
    auto row = makeMenuRow(action, tr(titleKey));
    row->image = image;
    row->hoverImage = hover;
    return row;
}

// Cuts toward zero and does not round: 1919.9 becomes 1919. wholeInitResolution cuts the same way,
// so a title and the value behind it show the same figures. The value must fit into a long long.
std::string wholeNumber(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

} // namespace

// Allocates a new object on every call, so a caller may change the row freely, also after it was
// added to a list, without touching rows from an earlier call.
FloatingBallMenuItem makeMenuRow(FloatingBallMenuAction action, std::string title, FloatingBallMenuStyle type) {
    auto row = std::make_shared<FloatingBallMenuItemData>();
    row->action = action;
    row->title = std::move(title);
    row->type = type;
    return row;
}

// Action and style are both gap, so a separator can be recognised by either one.
FloatingBallMenuItem makeGapRow() {
    return makeMenuRow(A::gap, {}, Style::gap);
}

// A size of 1920 by 1080.7 reads as 1920 × 1080, with a U+2006 space on both sides of the sign.
std::string FloatingBallMenuViewModel::sizeText(Size size) {
    return wholeNumber(size.width) + kThinSpace + kTimes + kThinSpace + wholeNumber(size.height);
}

std::string FloatingBallMenuViewModel::parenthesised(Size size) {
    return kOpenParen + sizeText(size) + kCloseParen;
}

std::shared_ptr<ScreenSourceModel> FloatingBallMenuViewModel::currentScreen() const {
    // The order of the tests matters: both optionals are checked before they are read, and a
    // negative index is turned away before the cast to size_t could wrap it to a huge number.
    if (!screenIndex || !screenTotalInfo || *screenIndex < 0 || size_t(*screenIndex) >= screenTotalInfo->size())
        return nullptr;
    return (*screenTotalInfo)[size_t(*screenIndex)];
}

// The floating ball layout has ten entries, or nine in an assist session, which has no
// safeSetting. In the tab layout each optional group brings its own leading gap, so no separator
// is left at the end.
std::vector<FloatingBallMenuAction> FloatingBallMenuViewModel::rootMenuActions() const {
    std::vector<A> actions;
    if (floatingBallType == FloatingBallMenuType::floatingBall) {
        actions = {A::displaySetting, A::gap, A::transitionSetting, A::zoomSetting, A::soundSetting};
        if (!isAssist())
            actions.push_back(A::safeSetting);
        actions.insert(actions.end(), {A::deviceSetting, A::moreSetting, A::gap, A::screenAction});
        return actions;
    }
    // Has to stay ahead of followControled, because rootItemData settles the shared flag while it
    // makes this row.
    if (!isAssist())
        actions.push_back(A::followLoccal);
    actions.insert(actions.end(), {A::followControled, A::otherResolution, A::gap, A::screenScale});
    const auto screen = currentScreen();
    if (screen && screen->screenType == ScreenSourceModelScreenType::virtualScreen)
        actions.insert(actions.end(), {A::gap, A::removeVirtualScreen});
    if (screen && screen->screenType == ScreenSourceModelScreenType::super)
        actions.insert(actions.end(), {A::gap, A::exitSuperScreen});
    if (screenTotalInfo && screenTotalInfo->size() != 1)
        actions.insert(actions.end(), {A::gap, A::useShortCutSwitchScreenTip});
    return actions;
}

// The actions named here all have a case in childItems. The list does not depend on the connection
// type, so safeSetting is named even in an assist session, where rootMenuActions leaves it out.
std::vector<FloatingBallMenuAction> FloatingBallMenuViewModel::detailMenuActions() const {
    if (floatingBallType == FloatingBallMenuType::windowTab)
        return {A::otherResolution};
    // The other-resolution row lives inside the display submenu, so it comes after it.
    return {A::resolutionSetting, A::displaySetting, A::transitionSetting, A::otherResolution, A::zoomSetting,
            A::soundSetting,      A::safeSetting,    A::deviceSetting,     A::moreSetting};
}

// These two open from rows inside other submenus: keyboard from the device list and
// customBitrateSetting from the quality rows. The window tab layout has no such level.
std::vector<FloatingBallMenuAction> FloatingBallMenuViewModel::versionDetailMenuActions() const {
    if (floatingBallType == FloatingBallMenuType::windowTab)
        return {};
    return {A::keyboard, A::customBitrateSetting};
}

// Without resolutionScreen the result is a default Size, so callers can compare it without a test
// of their own.
FloatingBallMenuViewModel::Size FloatingBallMenuViewModel::followLocalSize() const {
    return resolutionScreen ? ConnectResolution::getFollowLocalHopeResolution(*resolutionScreen) : Size{};
}

// An initial resolution of 1440.5 by 900.9 counts as 1440 by 900 in the comparisons with
// resolutionOriginResolution.
FloatingBallMenuViewModel::Size FloatingBallMenuViewModel::wholeInitResolution() const {
    return {std::trunc(resolutionInitResolution.width), std::trunc(resolutionInitResolution.height)};
}

// Title and value come from different calls: the title shows getShowResolution, while the value
// holds the size from followLocalSize, and the value is what gets compared and ticked. Without
// resolutionScreen the row has the action unknow and no Size, so callers must check before they
// read the value.
FloatingBallMenuItem FloatingBallMenuViewModel::followLocalRow() const {
    if (!resolutionScreen)
        return makeMenuRow(A::unknow);
    auto row = makeMenuRow(A::followLoccal, tr("Control.Menu.Resolution.auto") +
                                                parenthesised(ConnectResolution::getShowResolution(*resolutionScreen)));
    row->value = followLocalSize();
    return row;
}

FloatingBallMenuItem FloatingBallMenuViewModel::followControledRow() const {
    std::string title = tr("Control.Menu.Resolution.controled");
    // The size is left out of the title only when width and height are both 0. The value is set in
    // either case.
    if (resolutionInitResolution.width != 0 || resolutionInitResolution.height != 0)
        title += parenthesised(resolutionInitResolution);
    auto row = makeMenuRow(A::followControled, std::move(title));
    row->value = wholeInitResolution();
    return row;
}

// Not const, because making the follow-local row updates windowTabsIsFollowLocal. Actions without
// a case, such as screenScale, get a bare row that has neither title nor image.
FloatingBallMenuItem FloatingBallMenuViewModel::rootItemData(Action action) {
    switch (action) {
    case A::gap:
        return makeGapRow();
    case A::displaySetting: {
        // A super screen has a fixed title, and other screens show their displayName. Without a
        // current screen the title is empty and the ordinary icon is used.
        const auto screen = currentScreen();
        if (screen && screen->screenType == ScreenSourceModelScreenType::super)
            return imageRow(action, "Screen.SuperScreen.title", "control_icon_computer_super_18",
                            "control_icon_computer_super_18_hover");
        auto row = makeMenuRow(action, screen ? screen->displayName : std::string());
        const bool isVirtual = screen && screen->screenType == ScreenSourceModelScreenType::virtualScreen;
        row->image = isVirtual ? "control_icon_computer_virsual_18" : "control_icon_show_setting";
        row->hoverImage = isVirtual ? "control_icon_computer_virsual_18_hover" : "control_icon_show_setting_hover";
        return row;
    }
    case A::transitionSetting:
        return imageRow(action, "Control.Menu.quality", "control_icon_quality_setting",
                        "control_icon_quality_setting_hover");
    case A::zoomSetting:
        return imageRow(action, "Control.Menu.zoom", "control_icon_zoom_setting", "control_icon_zoom_setting_hover");
    case A::soundSetting:
        return imageRow(action, "Control.Menu.volume", "control_icon_sound_setting",
                        "control_icon_sound_setting_hover");
    case A::safeSetting:
        return imageRow(action, "Control.Menu.safe", "control_icon_safe_setting", "control_icon_safe_setting_hover");
    case A::deviceSetting:
        return imageRow(action, "Control.Menu.device", "control_icon_device_setting",
                        "control_icon_device_setting_hover");
    case A::moreSetting:
        return imageRow(action, "Control.Menu.more", "control_icon_more_setting", "control_icon_more_setting_hover");
    case A::screenAction: {
        auto row = makeMenuRow(action);
        row->keyEquivalent = "f";
        row->keyEquivalentModifierMask = unsigned(MenuKeyModifier::function);
        row->clickAction = isInFullScreenSel;
        // The visible title stays empty, so the accessibility title is the only text on this row.
        // Text and both images follow isInFullScreen and have to change together.
        row->accessibilityTitle =
            LocalizedTable::text(isInFullScreen ? "Control.Menu.exitFullScreen" : "Control.Menu.fullScreen");
        row->image = isInFullScreen ? "control_icon_out_full_screen" : "control_icon_enter_full_screen";
        row->hoverImage =
            isInFullScreen ? "control_icon_out_full_screen_hover" : "control_icon_enter_full_screen_hover";
        return row;
    }
    case A::quitControl:
        return makeMenuRow(action, {}, Style::quitControl);
    case A::followLoccal: {
        auto row = followLocalRow();
        // The unknow row has no Size, so returning here keeps the dereference below valid.
        // windowTabsIsFollowLocal then keeps its earlier value.
        if (row->action != A::followLoccal)
            return row;
        row->isCheck = *row->valueAs<Size>() == resolutionOriginResolution;
        windowTabsIsFollowLocal = row->isCheck;
        return row;
    }
    case A::followControled: {
        auto row = followControledRow();
        // The flag avoids a double tick: if follow-local and the initial resolution are both 1920
        // by 1080 and that is in use, only the follow-local row is ticked.
        row->isCheck = *row->valueAs<Size>() == resolutionOriginResolution && !windowTabsIsFollowLocal;
        return row;
    }
    case A::otherResolution: {
        auto row = makeMenuRow(action, tr("Control.Menu.other"));
        // Compares both sizes directly and does not read the flag, so this row does not depend on
        // the order of calls.
        row->isCheck =
            resolutionOriginResolution != followLocalSize() && resolutionOriginResolution != wholeInitResolution();
        return row;
    }
    case A::exitSuperScreen:
        return exitSuperScreenItem();
    case A::removeVirtualScreen:
        return removeVirtualScreenItem();
    case A::useShortCutSwitchScreenTip:
        // The returned row has the action unknow, not the requested one, so it cannot be found
        // again by the action that was asked for.
        return makeMenuRow(A::unknow, tr("Control.Menu.switchScreen.shortcut"), Style::normalNoAction);
    default:
        return makeMenuRow(action);
    }
}

FloatingBallMenuItem FloatingBallMenuViewModel::exitSuperScreenItem() const {
    auto row = imageRow(A::exitSuperScreen, "Screen.SuperScreen.exit", "icon_quit_18", "icon_quit_18_hover");
    return row;
}

FloatingBallMenuItem FloatingBallMenuViewModel::removeVirtualScreenItem() const {
    auto row = imageRow(A::removeVirtualScreen, "Screen.Virtual.remove", "icon_delete_18", "icon_delete_18_hover");
    // The screenId is taken when the row is made. Without a current screen the row is still
    // returned, but has no value.
    if (const auto screen = currentScreen())
        row->value = std::int32_t(screen->screenId);
    return row;
}

// nullopt has two sources: an action without a submenu, and a list whose screen data is missing.
// displaySetting and resolutionSetting share one list.
std::optional<FloatingBallMenuList> FloatingBallMenuViewModel::childItems(Action action) {
    switch (action) {
    case A::displaySetting:
    case A::resolutionSetting:
        return getResolutionSettingData();
    case A::transitionSetting:
        return getTransitionSettingData();
    case A::zoomSetting:
        return getZoomSettingData();
    case A::soundSetting:
        return getSoundSettingData();
    case A::safeSetting:
        return getSafeSettingData();
    case A::deviceSetting:
        return getDeviceSettingData();
    case A::moreSetting:
        return getMoreSettingData();
    case A::screenSetting:
        return getScreenSettingData();
    case A::keyboard:
        return getKeyboardSettingData();
    case A::customBitrateSetting:
        return getCustomBitrateData();
    case A::otherResolution:
        return switchResolutionSettingData();
    default:
        return std::nullopt;
    }
}
