#include "Module/FileTransfer/View/FileTransferLoading/FileTransferLoadingView.h"

#include "Common/UI/MyLabel.h"
#include "Extension/AppFont.h"
#include "Extension/QtHexColor.h"
#include "Resources/AssetImage.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/ImageView.h"

#include <algorithm>
#include <cmath>

FileTransferLoadingView::FileTransferLoadingView(QWidget* parent) : FileTransferRotatingView(parent) {
    needStartLoading = true;
    setLayerBackgroundColor(hexColor(u"#EAEAEA"));
    centerView_ = new BaseView(this);
    imageView_ = new Ruvane::ImageView(assetImage("home_icon_loading"), centerView_);
    imageView_->setWantsLayer(true);
    imageView_->resize(int(kImageSide), int(kImageSide));
    label_ = new MyLabel(centerView_);
    label_->setTextColor(Colors::B000.color());
    label_->setTextFont(appFont(20, QFont::Normal));
    label_->setAlignment(Qt::AlignHCenter);
    label_->setStringValue(QString());
    layoutSubviews();
}

FileTransferLoadingView* FileTransferLoadingView::showCenterLoading(QWidget* root, FileTransferLoadingView* current,
                                                                    const QString& text) {
    if (current) {
        current->removeFromSuperview();
        current->deleteLater();
    }
    auto* view = new FileTransferLoadingView(root);
    view->raise();
    view->pinToSuperviewEdges();
    view->show();
    view->updateLoadingText(text);
    return view;
}

void FileTransferLoadingView::updateLoadingText(const QString& text) {
    label_->setStringValue(text);
    layoutSubviews();
    restartLoading();
}

void FileTransferLoadingView::layoutSubviews() {
    // The centre box takes its size from the image and the text under it.
    const QSize hint = label_->sizeHint();
    const int labelWidth = std::min(hint.width(), std::max(width(), int(kImageSide)));
    const int labelHeight = label_->heightForWidth(labelWidth);
    const int boxWidth = std::max(labelWidth, int(kImageSide));
    const int boxHeight = int(kImageSide + kLabelGap) + labelHeight;
    centerView_->setGeometry((width() - boxWidth) / 2, (height() - boxHeight) / 2, boxWidth, boxHeight);
    imageView_->setGeometry((boxWidth - int(kImageSide)) / 2, 0, int(kImageSide), int(kImageSide));
    label_->setGeometry(0, int(kImageSide + kLabelGap), boxWidth, labelHeight);
}
