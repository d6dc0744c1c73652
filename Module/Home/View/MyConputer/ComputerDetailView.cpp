#include "Module/Home/View/MyConputer/ComputerDetailView.h"

#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/NoScrollerScrollView.h"
#include "Module/Home/View/MyConputer/ComputerDetailCell.h"
#include "Module/Home/ViewModel/ComputerDetailViewModel.h"
#include "Resources/ColorAsset.h"
#include "Resources/Localizable.h"

ComputerDetailView::ComputerDetailView(QWidget* parent) : BaseView(parent) {
    setObjectName("computerDetailView");
    topBar_ = new CommonPopTopBar(this);
    topBar_->title()->setStringValue(QString::fromStdString(Localizable::ComputerDetails::title()));
    topBar_->delegate = this;
    scrollContainerView_ = new NoScrollerScrollView(this);
    scrollContainerView_->setFrameShape(QFrame::NoFrame);
    scrollContainerView_->setStyleSheet("background: transparent;");
    tableView_ = new QWidget;
    scrollContainerView_->setWidget(tableView_);
}

void ComputerDetailView::reloadTable() {
    auto model = dataSource_.lock();
    const size_t count = model ? model->numberOfRows() : 0;
    while (rows_.size() < count)
        rows_.push_back(new ComputerDetailCell(tableView_));
    const double width = scrollContainerView_->viewport()->width();
    int y = 0;
    for (size_t r = 0; r < rows_.size(); ++r) {
        auto* row = rows_[r];
        if (r >= count) {
            row->hide();
            continue;
        }
        row->configure(model->detailData[r], model->isLastRow(r));
        const int height = int(std::ceil(model->heightOfRow(r, width, &ComputerDetailCell::measure)));
        row->setGeometry(0, y, int(width), height);
        row->layoutSubviews();
        row->show();
        y += height;
    }
    tableView_->resize(int(width), y);
}

void ComputerDetailView::popTopBarDidClickClose() {
    CommonPopup::closeEnclosing(this);
}

void ComputerDetailView::layoutSubviews() {
    topBar_->setGeometry(0, 0, width(), 32);
    scrollContainerView_->setGeometry(20, 32, std::max(0, width() - 40), std::max(0, height() - 32));
    reloadTable();
}
