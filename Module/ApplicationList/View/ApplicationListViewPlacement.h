#pragma once

#include "Ruvane/Geometry.h"

// Where the list view puts its row menu and its sort-order pop-up. Bottom-left coordinates, y up; the view
// converts them once at the Qt boundary.
namespace ApplicationListViewPlacement {

inline constexpr double kMenuItemHeight = 22;
// Between the more button and the menu.
inline constexpr double kMenuGap = 13;
// Room the menu keeps from the bottom of the list before it flips above the button.
inline constexpr double kMenuBottomMargin = 5;

// The menu's top-left corner for a more button whose frame in the list view is `button`: centred under the button,
// or above it when the menu would come within the margin of the list's bottom.
[[nodiscard]] inline Ruvane::Point itemMenuOrigin(const Ruvane::Rect& button, Ruvane::Size menu) {
    double y = button.minY() - kMenuGap;
    if (button.minY() - menu.height - kMenuGap - kMenuBottomMargin <= 0)
        y = button.maxY() + kMenuGap + menu.height;
    return {button.midX() - menu.width * 0.5, y};
}

// The sort-order pop-up hangs from the middle of the status row's lower edge; `statusFrame` is the row's frame in
// its parent.
[[nodiscard]] inline Ruvane::Point orderPopupFixPoint(const Ruvane::Rect& statusFrame) {
    return {statusFrame.minX() + statusFrame.width / 2, statusFrame.minY()};
}

} // namespace ApplicationListViewPlacement
