#include "Module/NowDevice/View/SubViews/NowDeviceWallpaperPictureView.h"

#include "Ruvane/Animation.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// The hovered layer's anchor (unit coordinates, y up), moved there from the origin without moving its position.
constexpr double kZoomAnchor = 0.02;

} // namespace

double NowDeviceWallpaperPictureView::zoomFixedPoint(double anchor, double zoom) {
    // The unit point p lands at (p - anchor) * zoom; the one that stays put is anchor * zoom / (zoom - 1).
    if (zoom <= 1)
        return 0.5;
    return anchor * zoom / (zoom - 1);
}

NowDeviceWallpaperPictureView::NowDeviceWallpaperPictureView(QWidget* parent) : Ruvane::View(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NowDeviceWallpaperPictureView::setPictures(const QImage& sharp, const std::optional<QImage>& blurredCopy) {
    sharp_ = sharp;
    blurred_ = blurredCopy.value_or(QImage());
    update();
}

void NowDeviceWallpaperPictureView::setPictureOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void NowDeviceWallpaperPictureView::setBlurOpacity(double opacity) {
    blurOpacity_ = opacity;
    update();
}

void NowDeviceWallpaperPictureView::setZoom(double zoom) {
    zoom_ = zoom;
    update();
}

void NowDeviceWallpaperPictureView::animate(double duration, std::optional<double> zoom,
                                            std::optional<double> blurOpacity) {
    stopAnimation();
    const double fromZoom = zoom_;
    const double fromBlur = blurOpacity_;
    QPointer<NowDeviceWallpaperPictureView> weak(this);
    running_ = Ruvane::Animation::run(duration, Ruvane::Timing::standard, {[=](double t) {
                                          if (!weak)
                                              return;
                                          if (zoom)
                                              weak->setZoom(Ruvane::lerp(fromZoom, *zoom, t));
                                          if (blurOpacity)
                                              weak->setBlurOpacity(Ruvane::lerp(fromBlur, *blurOpacity, t));
                                      }});
}

void NowDeviceWallpaperPictureView::stopAnimation() {
    if (running_)
        running_->cancel();
    running_.reset();
}

void NowDeviceWallpaperPictureView::draw(QPainter& painter) {
    if (sharp_.isNull())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(frame);
    // The zoom runs about the point the hovered layer keeps in place, so it ends where the moved anchor puts it.
    const double fixed = zoomFixedPoint(kZoomAnchor, kHoverZoom);
    const QPointF anchor(width() * fixed, height() * (1 - fixed));
    painter.translate(anchor);
    painter.scale(zoom_, zoom_);
    painter.translate(-anchor);
    painter.setOpacity(opacity_);
    painter.drawImage(QRectF(rect()), sharp_);
    if (!blurred_.isNull() && blurOpacity_ > 0) {
        painter.setOpacity(opacity_ * blurOpacity_);
        painter.drawImage(QRectF(rect()), blurred_);
    }
}
