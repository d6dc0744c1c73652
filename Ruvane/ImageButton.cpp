#include "Ruvane/ImageButton.h"

#include <QPainter>

namespace Ruvane {

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ImageButton::setImage(const QPixmap& image) {
    image_ = image;
    update();
}

void ImageButton::setAlternateImage(const QPixmap& image) {
    alternate_ = image;
    update();
}

QSize ImageButton::sizeHint() const {
    return (QSizeF(image_.size()) / image_.devicePixelRatio()).toSize();
}

void ImageButton::paintEvent(QPaintEvent*) {
    const QPixmap& shown = isDown() && !alternate_.isNull() ? alternate_ : image_;
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), shown);
}

} // namespace Ruvane
