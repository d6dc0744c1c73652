#pragma once

#include "Common/Storage/Network/Response/DeviceLocalStatus.h"
#include "Module/NowDevice/ViewModel/CustomViewState.h"

#include <optional>
#include <string>

// The two actions of the desktop card's bottom strip.
enum class DeviceDetailWallPaperBottomActionType { fileTransfer, more };

// What the desktop card, its parts and the wake views show, decided without the views: they draw what these return.
namespace NowDeviceDesktopLooks {

// The card for one status. Opacity left empty keeps what the wallpaper had.
struct StatusLook {
    std::optional<double> wallpaperOpacity;
    double blurOpacity = 0;
    bool controlledShown = false;
    bool enterDesktopShown = false;
    bool wakeButtonShown = false;
    // The zoom of a hover is dropped at once.
    bool resetsZoom = false;
};
[[nodiscard]] StatusLook statusLook(DeviceLocalStatus status, bool supportsWakeOnLan, CustomViewState current);

// The card's hover animation for the state it reads when it runs; nothing for `pressed` and `disabled`.
struct HoverLook {
    bool zoomed = false;
    bool labelHovered = false;
    // Left empty: the blurred copy keeps its opacity.
    std::optional<double> blurOpacity;
};
[[nodiscard]] std::optional<HoverLook> hoverLook(CustomViewState state, DeviceLocalStatus status);
// Whether a release on the picture asks the page for the desktop.
[[nodiscard]] bool pictureOpensDesktop(DeviceLocalStatus status);

// What the card does with a count-down text: the tips line (a text, or left as it is), whether the booting line
// follows later, what the wake button is given, and whether the tips show.
struct CountdownLook {
    std::optional<std::string> tipsText;
    bool bootingFollows = false;
    std::optional<std::string> buttonText;
    bool tipsShown = false;
};
[[nodiscard]] CountdownLook countdownLook(const std::string& text);

// The wake button for its count-down text.
struct WakeButtonLook {
    bool isLoading = false;
    bool timeShown = false;
};
[[nodiscard]] WakeButtonLook wakeButtonLook(const std::string& countdownText);

// One bottom action cell.
struct ActionCellLook {
    std::string backgroundColor;
    double backgroundAlpha = 0;
    std::string titleColor;
};
[[nodiscard]] ActionCellLook actionCellLook(CustomViewState state);
struct ActionCellStatusLook {
    std::string titleColor;
    std::string icon;
};
[[nodiscard]] ActionCellStatusLook actionCellStatusLook(DeviceLocalStatus status,
                                                        DeviceDetailWallPaperBottomActionType type);
// The localized title of a cell.
[[nodiscard]] std::string actionCellTitle(DeviceDetailWallPaperBottomActionType type);

// The remove-device item; an empty background colour is clear.
struct DeleteItemLook {
    std::string backgroundHex;
    std::string icon;
    // A colour asset, or "white".
    std::string titleColor;
};
[[nodiscard]] DeleteItemLook deleteItemLook(CustomViewState state);

// The enter-desktop label's two layouts: the title's lift above the bottom and the arrow's gap after the title.
struct EnterDesktopLayout {
    double titleLift = 0;
    double arrowGap = 12;
};
[[nodiscard]] EnterDesktopLayout enterDesktopLayout(bool hovered);

} // namespace NowDeviceDesktopLooks
