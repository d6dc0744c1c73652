#include "Common/UI/BaseView.h"

#include <QMouseEvent>

BaseView::BaseView(QWidget* parent) : Ruvane::View(parent) {}

void BaseView::mousePressEvent(QMouseEvent* event) {
    if (mouseDownCanMoveWindow() && windowDrag_.press(*event)) {
        event->accept();
        return;
    }
    Ruvane::View::mousePressEvent(event);
}

void BaseView::mouseMoveEvent(QMouseEvent* event) {
    if (windowDrag_.move(*event, *this)) {
        event->accept();
        return;
    }
    Ruvane::View::mouseMoveEvent(event);
}

void BaseView::mouseReleaseEvent(QMouseEvent* event) {
    if (windowDrag_.release(*event)) {
        event->accept();
        return;
    }
    Ruvane::View::mouseReleaseEvent(event);
}
