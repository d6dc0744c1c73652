#include "Module/NowDevice/View/SubViews/NowDeviceControllerCategorySectionView.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/NowDevice/View/SubViews/NowDeviceColor.h"
#include "Module/NowDevice/ViewModel/NowDeviceControllingListModel.h"

NowDeviceControllerCategorySectionView::NowDeviceControllerCategorySectionView(QWidget* parent) : BaseView(parent) {
    sectionTitleLabel_ = new CustomLabel(this);
    sectionTitleLabel_->setTextFont(appFont(13));
    sectionTitleLabel_->setTextColor(nowDeviceColor("Black_60"));
}

void NowDeviceControllerCategorySectionView::refresh() {
    sectionTitleLabel_->setStringValue(
        QString::fromStdString(NowDeviceControllingListModel::sectionTitle(sectionType)));
    layoutSubviews();
}

void NowDeviceControllerCategorySectionView::layoutSubviews() {
    const QSize size = sectionTitleLabel_->sizeHint();
    sectionTitleLabel_->setGeometry(16, (height() - size.height()) / 2, std::max(0, width() - 16), size.height());
}
