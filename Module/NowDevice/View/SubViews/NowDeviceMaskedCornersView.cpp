#include "Module/NowDevice/View/SubViews/NowDeviceMaskedCornersView.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {

// Bits of the layer's corner mask (y up): min-x/min-y, max-x/min-y, min-x/max-y, max-x/max-y.
constexpr int kBottomLeft = 1;
constexpr int kBottomRight = 2;
constexpr int kTopLeft = 4;
constexpr int kTopRight = 8;

QPainterPath shape(const QRectF& rect, double radius, int mask) {
    const auto r = [&](int bit) { return (mask & bit) ? radius : 0.0; };
    QPainterPath path;
    path.moveTo(rect.left() + r(kTopLeft), rect.top());
    path.lineTo(rect.right() - r(kTopRight), rect.top());
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + r(kTopRight)));
    path.lineTo(rect.right(), rect.bottom() - r(kBottomRight));
    path.quadTo(rect.bottomRight(), QPointF(rect.right() - r(kBottomRight), rect.bottom()));
    path.lineTo(rect.left() + r(kBottomLeft), rect.bottom());
    path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - r(kBottomLeft)));
    path.lineTo(rect.left(), rect.top() + r(kTopLeft));
    path.quadTo(rect.topLeft(), QPointF(rect.left() + r(kTopLeft), rect.top()));
    path.closeSubpath();
    return path;
}

} // namespace

NowDeviceMaskedCornersView::NowDeviceMaskedCornersView(QWidget* parent) : BaseView(parent) {}

void NowDeviceMaskedCornersView::setCornerMask(int mask) {
    cornerMask_ = mask;
    setMask(shape(QRectF(rect()), radius_, cornerMask_).toFillPolygon().toPolygon());
    update();
}

void NowDeviceMaskedCornersView::setCornerRadiusValue(double radius) {
    radius_ = radius;
    setCornerMask(cornerMask_);
}

void NowDeviceMaskedCornersView::setFill(std::optional<QColor> color) {
    fill_ = std::move(color);
    update();
}

void NowDeviceMaskedCornersView::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void NowDeviceMaskedCornersView::setBorderLook(const QColor& color, double width) {
    borderColor_ = color;
    borderWidth_ = width;
    update();
}

void NowDeviceMaskedCornersView::resizeEvent(QResizeEvent* event) {
    BaseView::resizeEvent(event);
    setCornerMask(cornerMask_);
}

void NowDeviceMaskedCornersView::draw(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = shape(QRectF(rect()), radius_, cornerMask_);
    painter.save();
    painter.setClipPath(outline);
    if (fill_)
        painter.fillPath(outline, *fill_);
    if (!picture_.isNull())
        painter.drawPixmap(rect(), picture_);
    painter.restore();
    if (borderWidth_ > 0) {
        const double inset = borderWidth_ / 2;
        QPen pen(borderColor_, borderWidth_);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius_, cornerMask_));
    }
}
