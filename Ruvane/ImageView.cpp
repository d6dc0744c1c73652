#include "Ruvane/ImageView.h"

#include <QPainter>
#include <algorithm>
#include <numbers>

namespace Ruvane {

ImageView::ImageView(QWidget* parent) : View(parent) {}

ImageView::ImageView(const QPixmap& image, QWidget* parent) : View(parent), image_(image) {}

void ImageView::setImage(const QPixmap& image) {
    image_ = image;
    updateGeometry();
    update();
}

void ImageView::setRotation(double radians) {
    rotation_ = radians;
    update();
}

void ImageView::setImageScaling(ImageScaling scaling) {
    scaling_ = scaling;
    update();
}

QSize ImageView::sizeHint() const {
    if (image_.isNull())
        return {0, 0};
    return (QSizeF(image_.size()) / image_.devicePixelRatio()).toSize();
}

void ImageView::draw(QPainter& painter) {
    if (image_.isNull())
        return;
    QSizeF size = QSizeF(image_.size()) / image_.devicePixelRatio();
    const double fit = std::min(width() / size.width(), height() / size.height());
    switch (scaling_) {
    case ImageScaling::proportionallyDown:
        size *= std::min(1.0, fit);
        break;
    case ImageScaling::proportionallyUpOrDown:
        size *= fit;
        break;
    case ImageScaling::none:
        break;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    if (rotation_ != 0)
        painter.rotate(-rotation_ * 180.0 / std::numbers::pi);
    painter.drawPixmap(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), image_,
                       QRectF(image_.rect()));
    painter.restore();
}

} // namespace Ruvane
