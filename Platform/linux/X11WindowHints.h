#pragma once

#include <QObject>

class QWindow;

// A window the toolkit once minimised keeps asking the window manager to start iconic whenever it is mapped
// again, even after the window manager restored it: a window hidden and shown again would not come back on
// screen. Resets that request to the normal state; does nothing off X11 or before the window has its native
// window.
void setNormalInitialState(QWindow* window);

// Whether something gives a window its screen when the toolkit asks for full screen: true off X11, where the
// platform does it, and under an X11 window manager that announces full-screen support; false on a bare X server.
[[nodiscard]] bool windowSystemTakesFullScreen();

// Watches the application's windows: each top-level window shown while it is not minimised starts in the normal
// state. The show event comes before the window is mapped.
class ReshownWindowsStartNormal final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
