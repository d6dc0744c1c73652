#pragma once

#include "Module/UIStyleSheet/UIAdaptor.h"

#include <functional>

class BaseWindowController;
class QScreen;

// The adaptor's answers for the screens and windows of this desktop.
namespace UIAdaptorQt {

// The program's main window as the program sees it.
struct MainWindow {
    bool exists = false;
    // Its controller is the home window controller or derives from it.
    bool isHomeWindowKind = false;
    // The window controller it shows, when it is one of ours.
    BaseWindowController* controller = nullptr;
};
using MainWindowSource = std::function<MainWindow()>;

// The program tells where its main window is; without a source there is none.
void setMainWindowSource(MainWindowSource source);

[[nodiscard]] UIAdaptor::Size getCanUseScreenSize(const QScreen* screen);
// The facts of a screen here: no menu bar of its own and no notch.
[[nodiscard]] UIAdaptor::ScreenFacts screenFacts(const QScreen* screen);
[[nodiscard]] int getMaxFps(const QScreen* screen);
// The title area of the program's main window.
[[nodiscard]] double titleBarHeight();

} // namespace UIAdaptorQt
