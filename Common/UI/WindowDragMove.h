#pragma once

#include <QPoint>
#include <optional>

class QMouseEvent;
class QWidget;

// Moves a view's top-level window by a drag on the view. Only a drag moves it: the move starts once the pointer has
// gone the toolkit's drag distance with the left button held. A move the window manager starts on a bare press goes
// on after a release it never saw (a quick click or a touchpad tap), leaving the window on the pointer with no
// button held. The window manager moves the window when it can; otherwise the window is moved here.
class WindowDragMove final {
public:
    // True when the event began a possible drag (a left press).
    bool press(const QMouseEvent& event);
    // True when the event belongs to a drag this object handles.
    bool move(const QMouseEvent& event, QWidget& view);
    // True when a press was pending or the window was being moved here.
    bool release(const QMouseEvent& event);
    [[nodiscard]] bool isPressed() const { return pressedAt_.has_value(); }

    // Whether a press at that point of the window lands on its background: not on a control, a disabled one
    // included (it takes the press and does nothing), nor inside a scroll area.
    [[nodiscard]] static bool isBackground(const QWidget& window, QPoint at);

private:
    // Where the left button went down, on the screen.
    std::optional<QPoint> pressedAt_;
    // Where the drag holds the window, relative to its top-left corner, while it is moved here.
    std::optional<QPoint> grab_;
};
