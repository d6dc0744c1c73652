#include "Module/DeviceList/View/DeviceListGuideView.h"

#include "Common/UI/BaseView.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Module/DeviceGuide/View/WebsiteLink.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

DeviceListGuideView::DeviceListGuideView(QWidget* parent) : CustomOutlineCellView(parent) {
    normalBackgroundColor = QColor(Qt::transparent);
    hoverBackgroundColor = QColor(Qt::transparent);
    pressedBackgroundColor = QColor(Qt::transparent);
    selectBackgroundColor = QColor(Qt::transparent);
    contentV_ = new BaseView(this);
    contentV_->setCornerRadius(5);
    contentV_->setBorder(Colors::Black_6.color(), 1);
    contentV_->setLayerBackgroundColor(Colors::Black_2.color());
    tipImageView_ = new Ruvane::ImageView(assetImage("icon_device_lise_tips_14"), contentV_);
    titleLabel_ = new CustomLabel(contentV_);
    titleLabel_->setTextColor(Colors::Black_90.color());
    titleLabel_->setTextFont(appFont(14, QFont::DemiBold));
    titleLabel_->setStringValue(QString::fromStdString(Localizable::Device::List::Add::title()));
    descLabel_ = new NSLabelClickableLinks(contentV_);
    descLabel_->setObjectName("bannerWebsiteLink");
    descLabel_->setMaximumNumberOfLines(2);
    WebsiteLink::applyLooks(*descLabel_);
    descLabel_->setAttributedStringValue(WebsiteLink::describe(
        QString::fromStdString(Localizable::Device::List::Add::desc()), appFont(12), Colors::Black_60.color()));
    descLabel_->setClickableDelegate(this);
    closeButton_ = new Ruvane::MacButton(contentV_);
    closeButton_->setObjectName("bannerClose");
    closeButton_->setAccessibleName(
        QStringLiteral("Close, %1").arg(QString::fromStdString(Localizable::Device::List::Add::title())));
    const QPixmap close = assetImage("icon_device_list_close_22");
    for (auto state :
         {Ruvane::MacButton::State::normal, Ruvane::MacButton::State::hover, Ruvane::MacButton::State::active})
        closeButton_->setImage(close, state, Ruvane::ImagePosition::imageOnly);
    closeButton_->addTarget(this, [this](Ruvane::MacButton&) { closeSelf(); });
}

void DeviceListGuideView::closeSelf() {
    if (closeAction)
        closeAction();
}

void DeviceListGuideView::didClickLink(NSLabelClickableLinks&, const QString& name, TextRange,
                                       const std::optional<QUrl>&) {
    WebsiteLink::open(name);
}

void DeviceListGuideView::resizeEvent(QResizeEvent* event) {
    CustomOutlineCellView::resizeEvent(event);
    const int w = width();
    contentV_->setGeometry(0, height() - 84, w, 84);
    tipImageView_->setGeometry(16, 15, 14, 14);
    titleLabel_->setGeometry(38, 15 + 7 - 11, std::max(0, w - 38 - 50), 22);
    descLabel_->setGeometry(38, 36, std::max(0, w - 38 - 50), 40);
    closeButton_->setGeometry(w - 12 - 28, 12, 28, 22);
}
