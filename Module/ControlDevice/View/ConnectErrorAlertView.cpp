#include "Module/ControlDevice/View/ConnectErrorAlertView.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/AttributedString.h"
#include "Ruvane/ImageView.h"

namespace {
const ColorAsset kTitle("N100");
const ColorAsset kReason("N200");
} // namespace

ConnectErrorAlertView::ConnectErrorAlertView(QWidget* parent)
    : BaseView(parent), titleLabel_(new MyLabel(this)), reasonLabel_(new MyLabel(this)),
      errorLogo_(new Ruvane::ImageView(assetImage("control_icon_connectError"), this)) {
    resize(452, 190);
    titleLabel_->setTextFont(appFont(20, QFont::DemiBold));
    titleLabel_->setTextColor(kTitle.color());
    titleLabel_->setStringValue(QString::fromStdString(LocalizedTable::text("Control.ConnectError.title")));
    Ruvane::TextAttributes attributes;
    attributes.font = appFont(16, QFont::Medium);
    attributes.foregroundColor = kReason.color();
    reasonLabel_->setMaximumNumberOfLines(0);
    reasonLabel_->setAttributedStringValue(Ruvane::AttributedString(
        QString::fromStdString(LocalizedTable::text("Control.ConnectError.reason")), attributes));
}

void ConnectErrorAlertView::layoutSubviews() {
    const QSize title = titleLabel_->sizeHint();
    titleLabel_->setGeometry(0, 0, title.width(), title.height());
    const QSize reason = reasonLabel_->sizeHint();
    reasonLabel_->setGeometry(0, title.height() + 16, reason.width(), reason.height());
    const QSize logo = errorLogo_->sizeHint();
    errorLogo_->setGeometry(title.width() + 32, (height() - logo.height()) / 2, logo.width(), logo.height());
}
