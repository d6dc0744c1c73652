#include "Module/NowDevice/View/SubViews/NowDeviceControllerFooterView.h"

#include "Module/NowDevice/View/SubViews/NowDeviceColor.h"

NowDeviceControllerFooterView::NowDeviceControllerFooterView(QWidget* parent) : BaseView(parent) {
    lineView_ = new Ruvane::View(this);
    lineView_->setLayerBackgroundColor(nowDeviceColor("Black_10"));
}

void NowDeviceControllerFooterView::layoutSubviews() {
    lineView_->setGeometry(16, height() / 2, std::max(0, width() - 32), 1);
}
