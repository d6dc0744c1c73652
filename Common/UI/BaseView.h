#pragma once

#include "Common/UI/WindowDragMove.h"
#include "Ruvane/View.h"

// The base of the program's views. A view that sets canMoveWindow lets the user drag its window by it; a click
// on it moves nothing.
class BaseView : public Ruvane::View {
public:
    explicit BaseView(QWidget* parent = nullptr);

    [[nodiscard]] bool canMoveWindow() const { return canMoveWindow_; }
    void setCanMoveWindow(bool can) { canMoveWindow_ = can; }
    [[nodiscard]] virtual bool mouseDownCanMoveWindow() const { return canMoveWindow_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool canMoveWindow_ = false;
    WindowDragMove windowDrag_;
};
