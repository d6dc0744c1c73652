#include "Common/UI/BaseView.h"

#include <QMouseEvent>

BaseView::BaseView(QWidget* parent) : Ruvane::View(parent) {}

void BaseView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && mouseDownCanMoveWindow()) {
        drag_.press(*event);
        event->accept();
        return;
    }
    Ruvane::View::mousePressEvent(event);
}

void BaseView::mouseMoveEvent(QMouseEvent* event) {
    if (drag_.move(this, *event)) {
        event->accept();
        return;
    }
    Ruvane::View::mouseMoveEvent(event);
}

void BaseView::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragging = drag_.isPressed();
    drag_.release();
    if (dragging) {
        event->accept();
        return;
    }
    Ruvane::View::mouseReleaseEvent(event);
}
