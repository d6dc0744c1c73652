#include "Common/Popup/LayerAnimateView.h"

#include <QMouseEvent>

LayerAnimateView::LayerAnimateView(QWidget* parent) : BaseView(parent) {
    setWantsLayer(true);
}

void LayerAnimateView::updateLayer() {
    BaseView::updateLayer();
    if (setLayer)
        setLayer(*this);
}

void LayerAnimateView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}
