#pragma once

#include "Common/Tools/ScreenRect.h"

#include <QRect>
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

// Centres the window on the available area of the main screen, keeping its size.
void centerOnMainScreen(QWidget& window);
