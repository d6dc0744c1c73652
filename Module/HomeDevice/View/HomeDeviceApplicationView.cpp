#include "Module/HomeDevice/View/HomeDeviceApplicationView.h"

#include "Module/HomeDevice/View/HomeDeviceApplicationCell.h"

#include <QScrollArea>
#include <QScrollBar>

HomeDeviceApplicationView::HomeDeviceApplicationView(QWidget* parent) : BaseView(parent) {
    collectionContainer_ = new QScrollArea(this);
    collectionContainer_->setFrameShape(QFrame::NoFrame);
    collectionContainer_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionContainer_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    collectionContainer_->setStyleSheet(QStringLiteral("background: transparent;"));
    collectionContainer_->viewport()->setAutoFillBackground(false);
    collectionView_ = new QWidget;
    collectionView_->setAttribute(Qt::WA_TranslucentBackground);
    collectionContainer_->setWidget(collectionView_);
    collectionContainer_->setWidgetResizable(false);
    resize(kWidth, kHeight);
}

void HomeDeviceApplicationView::layoutSubviews() {
    collectionContainer_->setGeometry(width() - kWidth, height() - kHeight, kWidth, kHeight);
}

size_t HomeDeviceApplicationView::numberOfItems() const {
    const auto model = viewModel.lock();
    return model && model->application ? model->application->size() : 0;
}

HomeDeviceApplicationCell* HomeDeviceApplicationView::cell(size_t index) const {
    return index < cells_.size() ? cells_[index] : nullptr;
}

void HomeDeviceApplicationView::reloadData() {
    const size_t count = numberOfItems();
    while (cells_.size() > count) {
        delete cells_.back();
        cells_.pop_back();
    }
    while (cells_.size() < count)
        cells_.push_back(new HomeDeviceApplicationCell(collectionView_));
    const int rows = int((count + 1) / 2);
    collectionView_->resize(kWidth, std::max(0, rows * kItemHeight + std::max(0, rows - 1) * kSpacing));
    const auto model = viewModel.lock();
    for (size_t i = 0; i < count; ++i) {
        auto* item = cells_[i];
        item->setGeometry(int(i % 2) * (kItemWidth + kSpacing), int(i / 2) * (kItemHeight + kSpacing), kItemWidth,
                          kItemHeight);
        item->show();
        // The count comes from the applications, the configuration from the cells built with them.
        if (!model || i >= model->cellModel.size())
            continue;
        item->configure(model->cellModel[i]);
    }
}
