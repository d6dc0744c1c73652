#pragma once

#include <QPoint>
#include <optional>

class QMouseEvent;
class QWidget;

// Moves a window by a drag that starts on one of its views. The move begins only once the pointer moves with the
// button held, so a click released at once leaves no move behind. The window manager carries the move where it
// can; elsewhere the window follows the pointer.
class WindowDragMove {
public:
    void press(const QMouseEvent& event);
    // True when the event belongs to the drag.
    bool move(QWidget* view, const QMouseEvent& event);
    void release();
    [[nodiscard]] bool isPressed() const { return pressedAt_.has_value(); }

private:
    std::optional<QPoint> pressedAt_;
    // Pointer position less the window's, while the window follows the pointer by hand.
    std::optional<QPoint> grab_;
};
