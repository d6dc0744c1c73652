#pragma once

#include "Extension/RawEnum.h"

#include <array>
#include <cstdint>

// Which menu a pop-up shows: the ball's own, or the one of a right-clicked screen tab.
enum class FloatingBallMenuType { floatingBall, windowTab };

// What a row stands for and reports when chosen; the raw values are the case order.
enum class FloatingBallMenuAction {
    unknow,
    gap,
    displaySetting,
    transitionSetting,
    zoomSetting,
    soundSetting,
    safeSetting,
    deviceSetting,
    moreSetting,
    screenAction,
    quitControl,
    resolutionSetting,
    followLoccal,
    followControled,
    screenScale,
    exitSuperScreen,
    removeVirtualScreen,
    useShortCutSwitchScreenTip,
    screenSetting,
    keyboard,
    soundSlieder,
    autoUnLockControled,
    useTouchIDUnLock,
    autoLockControled,
    privacyControled,
    muteControled,
    restoreSoundControledWhenClose,
    openFileTransfer,
    showNetworkDetail,
    hideFloatingBallInFullScreen,
    zoomByScale,
    customBitrateSetting,
    frameLimitSetting,
    colorSetting,
    hdrSetting,
    qualitySetting,
    zoomByTrueRatio,
    otherResolution,
    switchResolution,
    switchScreen,
    useMacShortCut,
    customBitrateDetail,
    enterFullScreen,
    exitFullScreen,
    startCustomBitrateSetting,
    selectCustomBitrateRange,
};

// How a row is drawn.
enum class FloatingBallMenuStyle {
    normal,
    description,
    gap,
    volumeSlider,
    normalNoAction,
    rightDelete,
    customBitrate,
    quitControl
};

// The edge the floating ball is parked at; normal while it is fully inside.
enum class FloatingBallFixDirection { top, left, right, bottom, normal };

// Modifiers of a row's key equivalent. Command is shown as the Super key here.
enum class MenuKeyModifier : unsigned { command = 1, control = 2, option = 4, shift = 8, function = 16 };
[[nodiscard]] constexpr unsigned operator|(MenuKeyModifier a, MenuKeyModifier b) {
    return unsigned(a) | unsigned(b);
}

// Look states of the custom rows and the docked ball: 1 and 2 highlight, 0 and 3 are plain.
[[nodiscard]] constexpr bool isHighlightedLook(int state) {
    return state == 1 || state == 2;
}
