#include "Module/SpiltHome/View/SplitHomeToolbarDeviceTitleView.h"

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

#include <QFontMetrics>

SplitHomeToolbarTitleView::SplitHomeToolbarTitleView(QWidget* parent)
    : BaseView(parent), titleLabel_(new CustomLabel(this)) {
    titleLabel_->setTextFont(appFont(15, QFont::DemiBold));
    titleLabel_->setTextColor(Colors::Black_90.color());
    titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setLineBreakMode(Ruvane::LineBreakMode::truncatingTail);
    setTitle(QString::fromStdString(Localizable::Home::Device::title()));
}

void SplitHomeToolbarTitleView::setTitle(const QString& text) {
    titleLabel_->setStringValue(text);
    updateGeometry();
    layoutSubviews();
}

void SplitHomeToolbarTitleView::show(const DeviceModel& device) {
    titleLabel_->setTextColor(device.localStatus == DeviceLocalStatus::offline ? Colors::Black_60.color()
                                                                               : Colors::Black_90.color());
    setTitle(QString::fromStdString(device.alias));
}

QSize SplitHomeToolbarTitleView::sizeHint() const {
    // Measured as the label draws it: right-to-left and mixed names with emoji included.
    const int wanted = titleLabel_->sizeHint().width() + 4;
    return {std::min(wanted, kMaxWidth), 22};
}

void SplitHomeToolbarTitleView::layoutSubviews() {
    titleLabel_->setGeometry(rect());
}
