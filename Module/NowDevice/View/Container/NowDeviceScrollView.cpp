#include "Module/NowDevice/View/Container/NowDeviceScrollView.h"

#include "Common/UI/BaseView.h"

NowDeviceScrollView::NowDeviceScrollView(QWidget* parent) : QScrollArea(parent), mainCotentView_(new BaseView()) {
    mainCotentView_->setWantsLayer(true);
    mainCotentView_->setLayerBackgroundColor(QColor(Qt::transparent));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // The document view's edges are the area's own.
    setWidgetResizable(true);
    setWidget(mainCotentView_);
}
