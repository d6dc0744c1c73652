#pragma once

#include "Module/UIStyleSheet/UIAdaptor.h"

class QScreen;

// The adaptor's answers for the screens and windows of this desktop.
namespace UIAdaptorQt {

[[nodiscard]] UIAdaptor::Size getCanUseScreenSize(const QScreen* screen);
// The facts of a screen here: no menu bar of its own and no notch.
[[nodiscard]] UIAdaptor::ScreenFacts screenFacts(const QScreen* screen);
[[nodiscard]] int getMaxFps(const QScreen* screen);
// The title area of the application delegate's main window.
[[nodiscard]] double titleBarHeight();

} // namespace UIAdaptorQt
