#pragma once

#include "Ruvane/Geometry.h"

// Where the title bar's menus open, in bottom-left coordinates of the page that shows them.
namespace HomeMenuPlacement {

// The function menu's top-left corner for the menu button's frame: left of the button and a little below it, by
// less in the overseas line, whose menu is narrower.
[[nodiscard]] Ruvane::Point functionMenuLocation(const Ruvane::Rect& buttonFrame, bool oversea);

// A point of a view `height` high, in that view's top-left coordinates.
[[nodiscard]] Ruvane::Point toTopLeft(const Ruvane::Point& point, double height);

} // namespace HomeMenuPlacement
