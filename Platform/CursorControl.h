#pragma once

// The local pointer in game mode: hidden, and held inside the control window so that the mouse moves the remote
// cursor instead of the local one. Main thread.
class CursorControl {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };

    virtual ~CursorControl() = default;

    virtual void hideCursor() = 0;
    virtual void showCursor() = 0;
    // Detached: the pointer position no longer follows the mouse.
    virtual void setDetached(bool detached) = 0;
    // Moves the pointer to a point of the global desktop (origin top left) as if the mouse had moved there.
    virtual void postMouseMoved(Point globalPoint) = 0;
    // While detached: whether the pointer at this global point is where it is put back after each move. A window
    // move that lands there is that putting back, not a movement of the mouse.
    [[nodiscard]] virtual bool isHoldPoint(Point globalPoint) const = 0;
};
