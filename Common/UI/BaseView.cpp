#include "Common/UI/BaseView.h"

#include <QMouseEvent>
#include <QWindow>

BaseView::BaseView(QWidget* parent) : Ruvane::View(parent) {}

void BaseView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && mouseDownCanMoveWindow()) {
        if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) {
            event->accept();
            return;
        }
    }
    Ruvane::View::mousePressEvent(event);
}
