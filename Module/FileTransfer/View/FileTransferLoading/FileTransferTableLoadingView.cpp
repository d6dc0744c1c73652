#include "Module/FileTransfer/View/FileTransferLoading/FileTransferTableLoadingView.h"

#include "Resources/AssetImage.h"
#include "Ruvane/ImageView.h"

FileTransferTableLoadingView::FileTransferTableLoadingView(QWidget* parent) : FileTransferRotatingView(parent) {
    setLayerBackgroundColor(QColor(255, 255, 255, 153));
    imageView_ = new Ruvane::ImageView(assetImage("home_icon_loading"), this);
    imageView_->setWantsLayer(true);
    layoutSubviews();
}

void FileTransferTableLoadingView::layoutSubviews() {
    const int side = int(kImageSide);
    imageView_->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}
