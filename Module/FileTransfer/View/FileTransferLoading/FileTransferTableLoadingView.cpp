#include "Module/FileTransfer/View/FileTransferLoading/FileTransferTableLoadingView.h"

#include "Module/FileTransfer/View/FileTransferLoading/FileTransferLoadingSupport.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"

FileTransferTableLoadingView::FileTransferTableLoadingView(QWidget* parent) : BaseView(parent) {
    setLayerBackgroundColor(QColor(255, 255, 255, 153));
    imageView_ = new Ruvane::ImageView(assetImage("home_icon_loading"), this);
    imageView_->setWantsLayer(true);
    layoutSubviews();
}

void FileTransferTableLoadingView::startLoading() {
    FileTransferLoadingSupport::startRotation(imageView_);
}

void FileTransferTableLoadingView::stopLoading() {
    FileTransferLoadingSupport::stopRotation(imageView_);
}

void FileTransferTableLoadingView::restartLoading() {
    needStartLoading = true;
    setNeedsDisplay();
}

void FileTransferTableLoadingView::updateLayer() {
    BaseView::updateLayer();
    if (needStartLoading) {
        needStartLoading = false;
        startLoading();
    }
}

void FileTransferTableLoadingView::layoutSubviews() {
    const int side = int(kImageSide);
    imageView_->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

void FileTransferTableLoadingView::removeFromSuperview() {
    stopLoading();
    BaseView::removeFromSuperview();
}
