#include "updater/View/CustomScroller.h"

#include "Extension/QtHexColor.h"
#include "Resources/ColorAssets.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

namespace VelkorUpdater {

CustomScroller::CustomScroller(QWidget* parent)
    : QScrollBar(parent), bkgColor_(Colors::N500.color()), knobColor_(hexColor(u"a8a8a8")) {}

void CustomScroller::resizeEvent(QResizeEvent* event) {
    // The toolkit lays its parts out by orientation; the frame decides it here.
    setOrientation(isHorizontal() ? Qt::Horizontal : Qt::Vertical);
    QScrollBar::resizeEvent(event);
}

QRectF CustomScroller::knobRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRectF knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const double dx = isHorizontal() ? 0 : kKnobInset;
    const double dy = isHorizontal() ? kKnobInset : 0;
    return knob.adjusted(dx, dy, -dx, -dy);
}

void CustomScroller::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), bkgColor_);
    drawKnob(painter);
}

void CustomScroller::drawKnob(QPainter& painter) const {
    const QRectF knob = knobRect();
    if (knob.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(knob, kKnobRadius, kKnobRadius);
    painter.fillPath(path, knobColor_);
}

} // namespace VelkorUpdater
