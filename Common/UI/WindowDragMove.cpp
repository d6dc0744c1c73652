#include "Common/UI/WindowDragMove.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

bool WindowDragMove::press(const QMouseEvent& event) {
    grab_.reset();
    pressedAt_.reset();
    if (event.button() != Qt::LeftButton)
        return false;
    pressedAt_ = event.globalPosition().toPoint();
    return true;
}

bool WindowDragMove::move(const QMouseEvent& event, QWidget& view) {
    if (!(event.buttons() & Qt::LeftButton)) {
        pressedAt_.reset();
        grab_.reset();
        return false;
    }
    QWidget* top = view.window();
    const QPoint at = event.globalPosition().toPoint();
    if (grab_) {
        top->move(at - *grab_);
        return true;
    }
    if (!pressedAt_)
        return false;
    if ((at - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return true;
    const QPoint start = *pressedAt_;
    pressedAt_.reset();
    // The window manager takes the pointer from here and sees the release itself.
    if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove())
        return true;
    grab_ = start - top->frameGeometry().topLeft();
    top->move(at - *grab_);
    return true;
}

bool WindowDragMove::release(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton)
        return false;
    const bool handled = pressedAt_ || grab_;
    pressedAt_.reset();
    grab_.reset();
    return handled;
}

bool WindowDragMove::isBackground(const QWidget& window, QPoint at) {
    for (const QWidget* view = window.childAt(at); view && view != &window; view = view->parentWidget()) {
        if (!view->isEnabled() || qobject_cast<const QAbstractScrollArea*>(view))
            return false;
    }
    return true;
}
