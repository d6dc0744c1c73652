#pragma once

#include "Common/Tools/LocalMouse/LocalMouse.h"
#include "Ruvane/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

struct CustomVideoConfig;

// Where the local pointer goes when game mode ends: the control window and the remote picture in it.
struct ExitGameModeGeometry {
    // The window frame on the desktop, origin bottom left, in points.
    Ruvane::Rect windowFrame;
    // Height of the frame of the screen that shows the window.
    double screenHeight = 0;
    // The remote picture's rectangle in the window, in points.
    Ruvane::Size remoteFrameSize;
    // Black borders of the picture in device pixels.
    int32_t streamerOffsetLeft = 0;
    int32_t streamerOffsetTop = 0;
    double backingScaleFactor = 1;
};

// The control page as the input capture of its window sees it: the local pointer state, the window it shows in,
// the session's video configuration and the few page actions the keys and the mouse trigger. Main thread.
class ControlEventPage {
public:
    virtual ~ControlEventPage() = default;

    [[nodiscard]] virtual LocalMouse& localMouse() = 0;
    // 1 when the page has no window.
    [[nodiscard]] virtual double backingScaleFactor() const = 0;
    [[nodiscard]] virtual bool hasView() const = 0;

    // The session's video configuration; null when the page is not shown in a control window with a session.
    [[nodiscard]] virtual CustomVideoConfig* customVideoConfig() = 0;
    // The device key of the per-device settings: device id, else shared id, else empty.
    [[nodiscard]] virtual std::string deviceKey() const = 0;
    // Sends the capture configuration for the cursor capture to the controlled side, then restarts the video
    // render.
    virtual void updateCursorCaptureConfig() = 0;

    // A toast without icon that hides itself after `seconds`, `offset` points from the top, not centred.
    virtual void showToast(const std::string& text, double seconds, double offset) = 0;
    // Nothing when the page has no window, screen or remote picture.
    [[nodiscard]] virtual std::optional<ExitGameModeGeometry> exitGameModeGeometry() const = 0;
    // The pointer is over the input view itself, not a subview or overlay in front of it.
    [[nodiscard]] virtual bool pointerOverInputView() const = 0;
    // An ordinary pointer again.
    virtual void useSystemCursor() = 0;
    virtual void setInputViewCursor(const LocalCursor& cursor) = 0;
    // Removes the input view's key monitor.
    virtual void stopInputViewMonitor() = 0;

    virtual void hideConnectStateInfo() = 0;
    virtual void noActionForFloatingBall() = 0;
    [[nodiscard]] virtual bool isFullScreenAnimating() const = 0;
    virtual void toggleFullScreen() = 0;
    // The ball's hidden setting has just flipped; `wasHidden` is its value before.
    virtual void floatingBallHiddenChanged(bool wasHidden) = 0;
    virtual void switchScreen(bool isNext) = 0;
};
