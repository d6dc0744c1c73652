/*
 * Turns device status, pointer state and count-down text into plain look values for the views to
 * draw. The functions keep no state between calls, so each result depends on its arguments and the
 * localized strings. The card uses two of them together: statusLook sets the base look when the
 * status changes, and hoverLook adjusts it as the pointer moves, so their blur rules have to
 * agree.
 */
#include "Module/NowDevice/ViewModel/NowDeviceDesktopLooks.h"

#include "Module/NowDevice/ViewModel/WakeOnLanCountdown.h"
#include "Resources/Localizable.h"

namespace NowDeviceDesktopLooks {

StatusLook statusLook(DeviceLocalStatus status, bool supportsWakeOnLan, CustomViewState current) {
    StatusLook look;
    switch (status) {
    case DeviceLocalStatus::offline:
        look.wallpaperOpacity = 0.7;
        look.wakeButtonShown = supportsWakeOnLan;
        look.resetsZoom = true;
        break;
    // Wallpaper opacity stays empty here, so the picture keeps what it had while the full blur
    // covers it.
    case DeviceLocalStatus::hasConnectByLocal:
        look.blurOpacity = 1;
        look.controlledShown = true;
        look.resetsZoom = true;
        break;
    case DeviceLocalStatus::online:
    case DeviceLocalStatus::beConnect:
    case DeviceLocalStatus::hasConnectByOther:
        look.wallpaperOpacity = 1;
        // The pointer may already rest on the card when the status changes; reading the current
        // state keeps the hover blur instead of dropping it until the next move.
        look.blurOpacity = current == CustomViewState::hover ? 1 : 0;
        look.enterDesktopShown = true;
        break;
    }
    return look;
}

std::optional<HoverLook> hoverLook(CustomViewState state, DeviceLocalStatus status) {
    HoverLook look;
    switch (state) {
    case CustomViewState::hover:
        // Offline and locally controlled cards do not zoom, which matches the two statuses where
        // statusLook resets the zoom.
        look.zoomed = status != DeviceLocalStatus::offline && status != DeviceLocalStatus::hasConnectByLocal;
        look.labelHovered = look.zoomed;
        look.blurOpacity = status == DeviceLocalStatus::offline ? 0 : 1;
        return look;
    case CustomViewState::normal:
        // A locally controlled card is blurred without any hover, so leaving it must not clear
        // that blur; the empty value leaves it alone.
        if (status != DeviceLocalStatus::hasConnectByLocal)
            look.blurOpacity = 0;
        return look;
    case CustomViewState::pressed:
    case CustomViewState::disabled:
        return std::nullopt;
    }
    return std::nullopt;
}

bool pictureOpensDesktop(DeviceLocalStatus status) {
    return status != DeviceLocalStatus::offline;
}

// The command-sent text goes to the tips line and leaves the button untouched; other texts go to
// the button and leave the tips text as it is. An empty text hides the tips.
CountdownLook countdownLook(const std::string& text) {
    CountdownLook look;
    if (text == WakeOnLanCountdown::kCommandSent) {
        look.tipsText = Localizable::NowDevice::WakeOnLan::CMD::send();
        look.bootingFollows = true;
    } else {
        look.buttonText = text;
    }
    look.tipsShown = !text.empty();
    return look;
}

WakeButtonLook wakeButtonLook(const std::string& countdownText) {
    return {!countdownText.empty(), !countdownText.empty()};
}

ActionCellLook actionCellLook(CustomViewState state) {
    switch (state) {
    case CustomViewState::hover:
        return {"black", 0.03, "Black_85"};
    case CustomViewState::pressed:
        return {"black", 0.06, "Black_90"};
    case CustomViewState::disabled:
        return {"", 0, "Black_35"};
    case CustomViewState::normal:
        break;
    }
    return {"", 0, "Black_85"};
}

// The icon name is joined from action and status: file transfer on an offline device gives
// "icon_menu_fileTransfer_disable", so assets must exist under both suffixes.
ActionCellStatusLook actionCellStatusLook(DeviceLocalStatus status, DeviceDetailWallPaperBottomActionType type) {
    const bool offline = status == DeviceLocalStatus::offline;
    const std::string suffix = offline ? "_disable" : "_normal";
    const std::string icon =
        type == DeviceDetailWallPaperBottomActionType::fileTransfer ? "icon_menu_fileTransfer" : "icon_menu_more";
    return {offline ? "Black_35" : "Black_85", icon + suffix};
}

std::string actionCellTitle(DeviceDetailWallPaperBottomActionType type) {
    return type == DeviceDetailWallPaperBottomActionType::fileTransfer
               ? Localizable::NowDevice::Wallpaper::filetransfer()
               : Localizable::NowDevice::Wallpaper::more();
}

// Disabled shares the resting look, since only hover and pressed are singled out.
DeleteItemLook deleteItemLook(CustomViewState state) {
    if (state == CustomViewState::hover || state == CustomViewState::pressed)
        return {"40A3FB", "icon_device_delete_hover", "white"};
    return {"", "icon_device_delete", "Funcional_error"};
}

EnterDesktopLayout enterDesktopLayout(bool hovered) {
    return hovered ? EnterDesktopLayout{10, 22} : EnterDesktopLayout{0, 12};
}

} // namespace NowDeviceDesktopLooks
