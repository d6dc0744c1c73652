#include "Module/ChooseDevice/View/ChooseMainDeviceWallpaperView.h"

#include "Common/Tools/RemoteImageLoader.h"
#include "Module/ChooseDevice/Model/ChooseMainDeviceCellModel.h"
#include "Resources/AssetImage.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

ChooseMainDeviceWallpaperView::ChooseMainDeviceWallpaperView(QWidget* parent) : BaseView(parent) {
    setObjectName("chooseWallpaper");
    show(std::nullopt);
}

void ChooseMainDeviceWallpaperView::setWallpaper(const ChooseMainDeviceCellModel& model) {
    const std::string address = model.wallpaperUrl.value_or("");
    if (address.empty()) {
        requested_.clear();
        show(std::nullopt);
        return;
    }
    if (!QUrl(QString::fromStdString(address), QUrl::StrictMode).isValid())
        return;
    requested_ = address;
    QPointer<ChooseMainDeviceWallpaperView> weak(this);
    RemoteImageLoader::shared().load(address, [weak, address](std::optional<QImage> image) {
        if (!weak || weak->requested_ != address)
            return;
        weak->show(image);
    });
}

void ChooseMainDeviceWallpaperView::show(const std::optional<QImage>& image) {
    showsDefault_ = !image || image->isNull();
    picture_ = showsDefault_ ? assetImage("choose_device_default_wallpaper").toImage() : *image;
    update();
}

void ChooseMainDeviceWallpaperView::paintEvent(QPaintEvent* event) {
    BaseView::paintEvent(event);
    if (picture_.isNull())
        return;
    // Fills the box, cut to its shape, keeping the picture's proportions.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF scaled = QSizeF(picture_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    painter.drawImage(target, picture_);
}
