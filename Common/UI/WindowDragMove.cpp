#include "Common/UI/WindowDragMove.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void WindowDragMove::press(const QMouseEvent& event) {
    pressedAt_ = event.globalPosition().toPoint();
    grab_.reset();
}

bool WindowDragMove::move(QWidget* view, const QMouseEvent& event) {
    if (!pressedAt_)
        return false;
    if (!(event.buttons() & Qt::LeftButton)) {
        release();
        return false;
    }
    QWidget* window = view->window();
    const QPoint at = event.globalPosition().toPoint();
    if (grab_) {
        window->move(at - *grab_);
        return true;
    }
    if (at == *pressedAt_)
        return true;
    if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove()) {
        // The window manager holds the pointer until the button goes up; the release never reaches the view.
        release();
        return true;
    }
    grab_ = *pressedAt_ - window->pos();
    window->move(at - *grab_);
    return true;
}

void WindowDragMove::release() {
    pressedAt_.reset();
    grab_.reset();
}
