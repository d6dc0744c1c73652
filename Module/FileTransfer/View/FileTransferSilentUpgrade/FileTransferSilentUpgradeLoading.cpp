#include "Module/FileTransfer/View/FileTransferSilentUpgrade/FileTransferSilentUpgradeLoading.h"

#include "Common/UI/CustomLabel.h"
#include "Extension/AppFont.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"

#include <algorithm>

namespace {

CustomLabel* centredLabel(QWidget* parent, int fontSize, const QColor& color, const QString& text) {
    auto* label = new CustomLabel(parent);
    label->setTextFont(appFont(fontSize, QFont::Normal));
    label->setTextColor(color);
    label->setMaximumNumberOfLines(0);
    label->setAlignment(Qt::AlignHCenter);
    label->setStringValue(text);
    return label;
}

} // namespace

FileTransferSilentUpgradeLoading::FileTransferSilentUpgradeLoading(QWidget* parent) : FileTransferRotatingView(parent) {
    setLayerBackgroundColor(Colors::color_silent_upgrade_bg.color());
    layoutSubviews();
}

QString FileTransferSilentUpgradeLoading::resultText(SilentUpgradeFinishResult result) {
    return QString::fromStdString(LocalizedTable::text(SilentUpgrade::resultTextKey(result)));
}

BaseView* FileTransferSilentUpgradeLoading::centerView() {
    if (!centerView_)
        centerView_ = new BaseView(this);
    return centerView_;
}

Ruvane::ImageView* FileTransferSilentUpgradeLoading::loadingViewImage() {
    if (!loadingViewImage_) {
        loadingViewImage_ = new Ruvane::ImageView(assetImage("file_transfer_silent_upgrade_loading"), centerView());
        loadingViewImage_->setWantsLayer(true);
    }
    return loadingViewImage_;
}

CustomLabel* FileTransferSilentUpgradeLoading::tipText() {
    if (!tipText_)
        tipText_ = centredLabel(centerView(), 20, Colors::B500.color(),
                                QString::fromStdString(Localizable::SilentUpgrade::updating()));
    return tipText_;
}

CustomLabel* FileTransferSilentUpgradeLoading::countDownText() {
    if (!countDownText_)
        countDownText_ = centredLabel(centerView(), 16, Colors::color_silent_upgrade_count_donw.color(), "20s");
    return countDownText_;
}

void FileTransferSilentUpgradeLoading::startLoading() {
    Ruvane::ImageView* image = loadingViewImage();
    if (image->geometry() == lastFrame_)
        return;
    lastFrame_ = image->geometry();
    FileTransferRotatingView::startLoading();
}

void FileTransferSilentUpgradeLoading::updateCountDown(std::optional<int> seconds) {
    updateCountDown(seconds.value_or(0), !seconds);
}

void FileTransferSilentUpgradeLoading::updateCountDown(int seconds, bool hidden) {
    CustomLabel* label = countDownText();
    if (hidden) {
        label->setStringValue(QString());
        label->hide();
        return;
    }
    label->setStringValue(QString::number(std::max(0, seconds)) + "s");
    label->show();
}

void FileTransferSilentUpgradeLoading::layoutSubviews() {
    const int side = int(kImageSide);
    const int boxHeight = int(kCenterHeight);
    const int boxWidth = std::max(side, width());
    BaseView* box = centerView();
    box->setGeometry(0, (height() - boxHeight) / 2, boxWidth, boxHeight);
    loadingViewImage()->setGeometry((boxWidth - side) / 2, 0, side, side);
    const int tipTop = side + 5;
    const int tipHeight = tipText()->heightForWidth(boxWidth);
    tipText()->setGeometry(0, tipTop, boxWidth, tipHeight);
    const int countHeight = countDownText()->heightForWidth(boxWidth);
    countDownText()->setGeometry(0, tipTop + tipHeight, boxWidth, countHeight);
}
