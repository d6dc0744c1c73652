#pragma once

#include "Common/UI/WindowDragMove.h"

#include <QWidget>

// The empty part of the control window's strip: dragging it moves the window, also while the window is not key.
// A press released in place moves nothing.
class TopMoveableView final : public QWidget {
public:
    explicit TopMoveableView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WindowDragMove drag_;
};
