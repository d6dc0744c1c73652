#pragma once

#include "Common/Storage/Network/Response/DeviceLocalStatus.h"
#include "Ruvane/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class DeviceModel;

// What the device card shows for a device, decided without the views: they draw what these return.
namespace HomeDeviceCardLooks {

// A text's width in points, as the view measures it in the label's font.
using TextWidth = std::function<double(const std::string& text)>;

// The text shortened in the middle ("first…last" with three dots) to the widest candidate that fits the width;
// a text that fits, or has fewer than two characters, comes back unchanged. Characters are whole code points.
[[nodiscard]] std::string shortenedInMiddle(const std::string& text, const TextWidth& widthOf, double maxWidth);

// The local status the card draws: no device counts as offline.
[[nodiscard]] DeviceLocalStatus cardStatus(const DeviceModel* device);

// The gradient over the card's wallpaper.
enum class StatusMask { clear, offline, used };

// The card for one status; nothing for `beConnect`, which leaves the card as it was.
struct WallpaperLook {
    bool onlineBadgeShown = false;
    bool connectBlockShown = false;
    StatusMask mask = StatusMask::clear;
    // For a device controlled from here or elsewhere: the block's icon, its text with the part to highlight
    // (found from the end), and the button's title.
    std::string connectIcon;
    std::string connectTitle;
    std::string highlighted;
    std::string buttonTitle;
};
[[nodiscard]] std::optional<WallpaperLook> wallpaperLook(const DeviceModel* device, const TextWidth& medium13);

// The icon of the controlling device's platform code (1 Windows, 2 Android phone, 3 iPhone, 4 macOS, 5 Android
// TV; any other Windows).
[[nodiscard]] std::string connectIconForPlatform(std::int64_t platform);

// The state chip of the information panel; nothing for `beConnect`.
struct ChipLook {
    std::string background;
    std::string dot;
    std::string text;
};
[[nodiscard]] std::optional<ChipLook> chipLook(const DeviceModel* device);
// The file-transfer button is enabled for every device but an offline one.
[[nodiscard]] bool fileTransferEnabled(const DeviceModel* device);

// "(n)" for 0 to 9, "(9+)" above, "(0)" below 0.
[[nodiscard]] std::string deviceCountLabel(std::int64_t total);

// The pin badge of a shortcut.
enum class PinState { normal, hover, pressed };
struct PinLook {
    std::string color;
    double alpha = 1;
    // What a press sends: unpin a pinned application, pin another.
    bool sendsUnpin = false;
};
[[nodiscard]] PinLook pinLook(bool pinned, PinState state);

// Whether a shortcut of that device reacts to the pointer at all (the overlays aside).
[[nodiscard]] bool shortcutIsLive(const DeviceModel* device);

// The shortcut's offline mask: shown, hidden, or left as it was (nothing).
[[nodiscard]] std::optional<bool> shortcutOfflineMask(const DeviceModel* device);

// Where the information panel's more menu opens: its top-left corner in the panel's superview, bottom-left
// coordinates, 36 to the left of the more area's origin and 13 below it.
[[nodiscard]] Ruvane::Point moreMenuOrigin(const Ruvane::Rect& moreAreaInPanel, const Ruvane::Rect& panelInSuperview);

} // namespace HomeDeviceCardLooks
