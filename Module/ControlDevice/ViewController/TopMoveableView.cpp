#include "Module/ControlDevice/ViewController/TopMoveableView.h"

#include <QMouseEvent>
#include <QWindow>

TopMoveableView::TopMoveableView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground, true);
}

void TopMoveableView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    QWidget* top = window();
    QWindow* handle = top->windowHandle();
    if (handle && handle->startSystemMove()) {
        grab_.reset();
    } else {
        grab_ = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
    }
    event->accept();
}

void TopMoveableView::mouseMoveEvent(QMouseEvent* event) {
    if (!grab_ || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    window()->move(event->globalPosition().toPoint() - *grab_);
    event->accept();
}

void TopMoveableView::mouseReleaseEvent(QMouseEvent* event) {
    grab_.reset();
    QWidget::mouseReleaseEvent(event);
}
