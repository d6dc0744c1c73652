#include "Module/DownloadMobile/DownloadMobileView.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAsset.h"
#include "Resources/Localizable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

MyLabel* centredLabel(const std::string& text, int size, const char* color, int height, QWidget* parent) {
    auto* label = new MyLabel(parent);
    label->setTextFont(appFont(size, QFont::Medium));
    label->setTextColor(ColorAsset::named(color).color());
    label->setAlignment(Qt::AlignHCenter);
    label->setStringValue(QString::fromStdString(text));
    label->setFixedHeight(height);
    return label;
}

} // namespace

DownloadMobileView::DownloadMobileView(QWidget* parent) : BaseView(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 40);
    column->setSpacing(0);
    titleLabel_ = centredLabel(Localizable::Alert::downLoadMobile(), 18, "Black_90", 26, this);
    column->addWidget(titleLabel_);
    column->addSpacing(6);
    descrLabel_ = centredLabel(Localizable::Alert::downLoadMobileDescr(), 12, "Black_45", 18, this);
    column->addWidget(descrLabel_);
    column->addSpacing(28);
    qRCodeImageView_ = new QLabel(this);
    qRCodeImageView_->setFixedSize(kQRCodeSize, kQRCodeSize);
    qRCodeImageView_->setScaledContents(true);
    qRCodeImageView_->setPixmap(assetImage("MobileQRCode"));
    column->addWidget(qRCodeImageView_, 0, Qt::AlignHCenter);
}
