#include "Module/FileTransfer/View/NSTableViewCell/CustomProgressIndicator.h"

#include <QPainter>
#include <QPainterPath>

CustomProgressIndicator::CustomProgressIndicator(QWidget* parent)
    : Ruvane::View(parent), progressColor_(0, 122, 255), backgroundColor_(170, 170, 170) {}

void CustomProgressIndicator::setProgressColor(const QColor& color) {
    progressColor_ = color;
    update();
}

void CustomProgressIndicator::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void CustomProgressIndicator::setProgress(double progress) {
    progress_ = progress;
    update();
}

void CustomProgressIndicator::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void CustomProgressIndicator::draw(QPainter& painter) {
    Ruvane::View::draw(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF bounds(0, 0, width(), height());
    painter.setBrush(backgroundColor_);
    painter.drawRoundedRect(bounds, cornerRadius_, cornerRadius_);
    painter.setBrush(progressColor_);
    painter.drawRoundedRect(QRectF(0, 0, bounds.width() * progress_, bounds.height()), cornerRadius_, cornerRadius_);
}
