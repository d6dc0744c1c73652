#pragma once

#include "Common/UI/BaseWindow.h"

#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

// The window of one control session: frameless, since the page draws its own 40-point strip with the window's
// buttons; 1500 × 800 until it is placed and never smaller than 698 × 476. Created in code only.
// Having no frame of the manager's, it takes presses on its outer few pixels itself and hands them to the window
// system as a resize once they move, as a framed window's border would; a click there stays a click. In full
// screen it has no such border.
class ControlDeviceWindow final : public BaseWindow {
public:
    ControlDeviceWindow();

    // The edges a press at `at` (window coordinates) resizes: a thin band along each edge, with longer bands
    // at the corners so a corner is easy to hit. No edges away from the border.
    [[nodiscard]] static Qt::Edges resizeEdgesAt(QPoint at, QSize size);

    // Set by the controller for the whole of full screen: it knows before the window manager answers, and also
    // when the manager ignores the request and the window takes its screen itself.
    void setFullScreenMode(bool fullScreen);

    // Whether the window system gives a window its screen when asked for full screen (a bare X server does not).
    // The program installs the desktop's answer; without one the window system is taken to do it.
    static void setFullScreenProvider(std::function<bool()> takesFullScreen);
    [[nodiscard]] static bool windowSystemTakesFullScreen();

    // Asks for a frame (screen coordinates, bottom-left origin). Once shown, the window manager has the last word:
    // the page is laid out at the size the manager gives, which may not be the one asked for.
    void requestContentRect(const Ruvane::Rect& rect);
    // The same in the toolkit's coordinates.
    void requestGeometry(QRect geometry);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A left press on the border: held back until it moves (a resize) or is released (a click).
    enum class BorderPress { none, pending, resizing, replaying };

    [[nodiscard]] bool resizesFromEdges() const;
    void showResizeCursor(Qt::Edges edges, QPoint at);
    bool filterHandleEvent(QEvent* event);
    void replayPendingPress();

    static inline std::function<bool()> takesFullScreen_;

    bool watchingHandle_ = false;
    bool fullScreenMode_ = false;
    BorderPress borderPress_ = BorderPress::none;
    Qt::Edges pressEdges_;
    std::unique_ptr<QMouseEvent> pendingPress_;
    Qt::Edges hoveredEdges_;
};
