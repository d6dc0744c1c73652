#include "Module/Assistance/View/AssistanceHistroyScroller.h"

#include "Common/UI/OverlayScroller.h"

#include <QPainter>
#include <QStyleOptionSlider>

AssistanceHistroyScroller::AssistanceHistroyScroller(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setAttribute(Qt::WA_Hover);
    setFixedWidth(14);
    // Over the rows, as an overlay scroller is: they keep the list's whole width.
    setStyle(overlayScrollerStyle());
}

QRectF AssistanceHistroyScroller::knobBar(const QRectF& knob) {
    return {knob.x() + 8, knob.y(), 4, knob.height()};
}

void AssistanceHistroyScroller::paintEvent(QPaintEvent*) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    if (knob.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(alphaValue());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(0.3 * 255)));
    painter.drawRoundedRect(knobBar(QRectF(0, knob.y(), width(), knob.height())), 2, 2);
}

void AssistanceHistroyScroller::enterEvent(QEnterEvent* event) {
    QScrollBar::enterEvent(event);
    setHovering(true);
}

void AssistanceHistroyScroller::leaveEvent(QEvent* event) {
    QScrollBar::leaveEvent(event);
    setHovering(false);
}

void AssistanceHistroyScroller::setHovering(bool hovering) {
    if (hovering != isHovering_) {
        isHovering_ = hovering;
        alpha_.animateTo(hovering ? 1.0 : 0.5, kFadeDuration, Ruvane::Timing::standard);
    }
    update();
}
