#include "Module/SpiltHome/View/SplitHomeToolbarDeviceStateView.h"

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"

SplitHomeToolbarDeviceStateView::SplitHomeToolbarDeviceStateView(QWidget* parent)
    : BaseView(parent), backgroud_(new Ruvane::View(this)), point_(new Ruvane::View(this)),
      titleLabel_(new CustomLabel(this)) {
    backgroud_->setCornerRadius(10);
    backgroud_->setLayerBackgroundColor(Colors::Black_10.color());
    point_->setCornerRadius(4);
    titleLabel_->setTextFont(appFont(12));
    titleLabel_->setTextColor(Colors::Black_60.color());
    titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel_->setMaximumNumberOfLines(1);
    titleLabel_->setStringValue(QString::fromStdString(Localizable::Choose::Device::offline()));
}

void SplitHomeToolbarDeviceStateView::show(const DeviceModel& device) {
    // Every state but offline reads as online: a device in use is still reachable.
    online_ = device.localStatus != DeviceLocalStatus::offline;
    point_->setLayerBackgroundColor(online_ ? std::optional(Colors::Functional_Online.color()) : std::nullopt);
    backgroud_->setLayerBackgroundColor(online_ ? Colors::Black_90.color() : Colors::Black_10.color());
    titleLabel_->setTextColor(online_ ? Colors::White.color() : Colors::Black_60.color());
    titleLabel_->setStringValue(QString::fromStdString(online_ ? Localizable::Choose::Device::online()
                                                               : Localizable::Choose::Device::offline()));
    layoutSubviews();
}

void SplitHomeToolbarDeviceStateView::layoutSubviews() {
    backgroud_->setGeometry(rect());
    point_->setGeometry(6, (height() - 8) / 2, 8, 8);
    const int leading = online_ ? 18 : 12;
    titleLabel_->setGeometry(leading, 0, std::max(0, width() - leading - 6), height());
}
