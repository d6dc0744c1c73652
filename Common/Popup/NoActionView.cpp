#include "Common/Popup/NoActionView.h"

#include <QMouseEvent>

NoActionView::NoActionView(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
}

void NoActionView::updateLayer() {
    BaseView::updateLayer();
    if (setLayer)
        setLayer(*this);
}

void NoActionView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}
