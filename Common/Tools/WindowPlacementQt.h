#pragma once

#include "Common/Tools/ScreenRect.h"

#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class QScreen;
class QWidget;

// The one place where placement rectangles (bottom-left origin, y up) meet the toolkit's top-left space. The
// primary screen's height is the pivot of the two spaces.
[[nodiscard]] QRect toQtGeometry(const ScreenRect& rect, double primaryScreenHeight);
[[nodiscard]] ScreenRect fromQtGeometry(const QRectF& rect, double primaryScreenHeight);

// The frame of a screen, and of every attached screen (primary first), in placement space.
[[nodiscard]] std::optional<ScreenRect> screenFrame(const QScreen* screen);
[[nodiscard]] std::vector<ScreenRect> attachedScreenFrames();

// The main screen: that of the active window, the one the user works in, else the primary one.
[[nodiscard]] QScreen* mainScreen();

// The part of every attached screen windows may take (primary first), in placement space.
[[nodiscard]] std::vector<ScreenRect> visibleScreenAreas();

// Moves the window onto the screen it lies on most (its own screen when it lies on none), its title bar and
// toolbar inside that screen's visible area; the size is kept.
void keepOnScreen(QWidget& window);

// The same for a window being shown, and again once the window manager has framed it, so that the manager's
// title bar is kept on the screen too.
void keepFramedOnScreen(QWidget& window);

// The size of a window kept whole on the screen's visible area with the window manager's frame around it: `wanted`
// where it fits, else as large as the area leaves.
[[nodiscard]] QSize fittedToScreen(const QWidget& window, QSize wanted, const QScreen* screen);

// Centres the window on the screen's visible area (the primary screen's without one), its title bar and toolbar
// kept on it; the size is kept.
void centerOnScreen(QWidget& window, const QScreen* screen);

// The same on the main screen.
void centerOnMainScreen(QWidget& window);
