#include "Module/MessageCenter/View/SquareProgressIndicator.h"

#include <QPainter>

SquareProgressIndicator::SquareProgressIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SquareProgressIndicator::setDoubleValue(double value) {
    value_ = value;
    update();
}

QRectF SquareProgressIndicator::barRect(const QRectF& bounds, double value, double maximum) {
    const double width = maximum > 0 ? bounds.width() * value / maximum : 0;
    return {bounds.x(), bounds.y(), std::max(0.0, width), 4};
}

void SquareProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(barRect(rect(), value_, kMaximum), QColor(0x3A, 0x7B, 0xFC));
}
