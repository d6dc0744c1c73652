#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

// The empty part of the control window's strip: dragging it moves the window, also while the window is not key.
// The window manager moves the window when it can; without one the view moves it itself.
class TopMoveableView final : public QWidget {
public:
    explicit TopMoveableView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the drag began, relative to the window's top-left corner; set while the view moves the window itself.
    std::optional<QPoint> grab_;
};
