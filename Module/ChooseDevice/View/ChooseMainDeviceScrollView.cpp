#include "Module/ChooseDevice/View/ChooseMainDeviceScrollView.h"

#include "Module/ChooseDevice/View/ChooseMainDeviceControlBar.h"

#include <QMouseEvent>

ChooseMainDeviceScrollView::ChooseMainDeviceScrollView(QWidget* parent) : BaseView(parent) {
    setObjectName("chooseScrollView");
    setMouseTracking(true);
    controlBar_ = new ChooseMainDeviceControlBar(30, this);
}

void ChooseMainDeviceScrollView::layoutSubviews() {
    controlBar_->setGeometry((width() - 124) / 2, height() - 84 - 4, 124, 4);
}

void ChooseMainDeviceScrollView::mousePressEvent(QMouseEvent* event) {
    if (mouseDownCallBack)
        mouseDownCallBack(event->globalPosition());
    currentPoint_ = event->position();
    event->accept();
}

void ChooseMainDeviceScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (mouseMovedCallBack)
        mouseMovedCallBack(event->globalPosition());
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF p = event->position();
    if (!controlBar_->isInDragg() && scrollCallBack)
        scrollCallBack(p.x() - currentPoint_.x());
    currentPoint_ = p;
}
