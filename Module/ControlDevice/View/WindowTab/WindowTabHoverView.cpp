#include "Module/ControlDevice/View/WindowTab/WindowTabHoverView.h"

#include "Extension/QtHexColor.h"

#include <QPainter>

WindowTabHoverView::WindowTabHoverView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QPainterPath WindowTabHoverView::tabShape(const QRectF& bounds) {
    const double r = kCornerRadius;
    const double f = kFootRadius;
    const double minX = bounds.left(), maxX = bounds.right(), top = bounds.top(), bottom = bounds.bottom();
    QPainterPath path;
    // Each foot is a quarter circle turning outwards from the side into the base line.
    path.moveTo(minX, bottom - f);
    path.arcTo(QRectF(minX - 2 * f, bottom - 2 * f, 2 * f, 2 * f), 0, -90);
    path.lineTo(maxX + f, bottom);
    path.arcTo(QRectF(maxX, bottom - 2 * f, 2 * f, 2 * f), 270, -90);
    path.lineTo(maxX, top + r);
    path.arcTo(QRectF(maxX - 2 * r, top, 2 * r, 2 * r), 0, 90);
    path.lineTo(minX + r, top);
    path.arcTo(QRectF(minX, top, 2 * r, 2 * r), 90, 90);
    path.closeSubpath();
    return path;
}

void WindowTabHoverView::apply(WindowTabCellState state) {
    state_ = state;
    update();
}

void WindowTabHoverView::setOpacity(double opacity) {
    opacity_ = opacity;
    update();
}

void WindowTabHoverView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The view reaches a foot past the tab on both sides, so the tab's own rectangle is the inner part.
    shape_ = tabShape(QRectF(rect()).adjusted(kFootRadius, 0, -kFootRadius, 0));
}

void WindowTabHoverView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_);
    painter.setPen(Qt::NoPen);
    if (state_ == WindowTabCellState::highlight) {
        painter.setBrush(Qt::white);
        painter.drawPath(shape_);
    } else if (state_ == WindowTabCellState::hover) {
        painter.setBrush(hexColor(u"#B6BCC2"));
        const QRectF plate(kFootRadius, 0, std::max(0.0, width() - 2 * kFootRadius), std::max(0, height() - 6));
        painter.drawRoundedRect(plate, kCornerRadius, kCornerRadius);
    }
}
