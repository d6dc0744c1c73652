#pragma once

#include "Common/Tools/ScreenRect.h"

#include <vector>

// Where the program puts its windows, as plain rules in placement space (points, bottom-left origin, y up). Every
// window keeps its title bar and toolbar, which run along its top edge with the window buttons at its left end,
// on the screen it opens on, whatever the screen's size and scale.
namespace WindowPlacement {

// `frame` moved onto the visible area it overlaps most (`fallback` when it lies on none): wholly inside that area
// where it fits, else with its top-left corner at the area's, so the title bar and the window buttons stay on the
// screen and only the far right and bottom of the window are cut off. The size is kept.
[[nodiscard]] ScreenRect keptOnScreen(const ScreenRect& frame, const std::vector<ScreenRect>& visibleAreas,
                                      const ScreenRect& fallback);

// A frame of the given size centred on a screen's visible area, then kept on it.
[[nodiscard]] ScreenRect centredOnScreen(double width, double height, const ScreenRect& visibleArea);

} // namespace WindowPlacement
