/*
 * Offers press, move and release to one shared drag state; what it declines goes to QWidget, which
 * by default ignores it so the parent can get it.
 */
#include "Module/ControlDevice/ViewController/TopMoveableView.h"

#include <QMouseEvent>

TopMoveableView::TopMoveableView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground, true);
}

void TopMoveableView::mousePressEvent(QMouseEvent* event) {
    if (!drag_.press(*event))
        return QWidget::mousePressEvent(event);
    // Accepting stops the press from also reaching the parent.
    event->accept();
}

void TopMoveableView::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_.move(*event, *this))
        return QWidget::mouseMoveEvent(event);
    event->accept();
}

void TopMoveableView::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_.release(*event))
        return QWidget::mouseReleaseEvent(event);
    event->accept();
}
