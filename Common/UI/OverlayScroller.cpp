/*
 * Draws a scroll bar as a rounded knob whose opacity follows the pointer, and can lay it over the
 * content through a shared proxy style. Entering and leaving flip isHovering_ and start a fade,
 * which moves alpha_ and repaints at each step.
 */
#include "Common/UI/OverlayScroller.h"

#include "Ruvane/Animation.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace {

// Lays the scroller over the scroll area's content instead of beside it, as overlay scrollers are: the area's
// viewport keeps its whole width (or height).
class OverlayScrollerStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // The scroll area takes this overlap off the room it gives the bar. A bar 16 wide reports
        // 16, so the viewport loses nothing.
        if (metric == PM_ScrollView_ScrollBarOverlap)
            if (const auto* bar = qobject_cast<const QScrollBar*>(widget))
                return bar->orientation() == Qt::Vertical ? bar->sizeHint().width() : bar->sizeHint().height();
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

QStyle* overlayScrollerStyle() {
    // One style serves all overlay scrollers. setStyle takes no ownership, so the application is
    // made its parent, and the QPointer turns null when the application deletes it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new OverlayScrollerStyle;
        style->setParent(qApp);
    }
    return style;
}

OverlayScroller::OverlayScroller(Qt::Orientation orientation, double knobAlpha, bool drawsSlot,
                                 std::optional<int> thickness, Placement placement, QWidget* parent)
    : QScrollBar(orientation, parent), knobAlpha_(knobAlpha), drawsSlot_(drawsSlot), thickness_(thickness) {
    setAttribute(Qt::WA_Hover);
    if (placement == Placement::overContent)
        setStyle(overlayScrollerStyle());
}

QSize OverlayScroller::sizeHint() const {
    QSize size = QScrollBar::sizeHint();
    // Only the size across the bar is replaced. The overlap above is read from this hint, so it
    // follows the thickness.
    if (thickness_) {
        if (orientation() == Qt::Vertical)
            size.setWidth(*thickness_);
        else
            size.setHeight(*thickness_);
    }
    return size;
}

QRectF OverlayScroller::drawnKnob(const QRectF& knob, Qt::Orientation orientation) {
    // A vertical knob at (0, 20), 16 by 50, is drawn at (4, 20), 8 by 50; its own width is not
    // used.
    if (orientation == Qt::Vertical)
        return {knob.x() + kKnobInset, knob.y(), kKnobWidth, knob.height()};
    return {knob.x(), knob.y() + kKnobInset, knob.width(), kKnobWidth};
}

QRectF OverlayScroller::knobRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return QRectF(style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this));
}

void OverlayScroller::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This multiplies with the colours' own alpha: a knobAlpha_ of 0.5 at the resting 0.5 comes
    // out at 0.25. The slot fades along with the knob.
    painter.setOpacity(alpha_);
    if (drawsSlot_)
        painter.fillRect(rect(), QColor(0, 0, 0, 15));
    painter.setPen(Qt::NoPen);
    QColor knob(Qt::black);
    knob.setAlphaF(static_cast<float>(knobAlpha_));
    painter.setBrush(knob);
    painter.drawRoundedRect(drawnKnob(knobRect(), orientation()), 4, 4);
}

void OverlayScroller::animateAlpha() {
    QPointer<OverlayScroller> self(this);
    // Starting from the present value avoids a jump: if the pointer leaves when alpha_ is 0.75,
    // the fade runs from 0.75 to 0.5.
    const double from = alpha_;
    const double to = isHovering_ ? kHoverAlpha : kRestAlpha;
    // Two running fades would both write alpha_, so the old one is cancelled first.
    if (fade_)
        fade_->cancel();
    // The step holds a QPointer, as the animation may still run after the scroller is gone.
    fade_ = Ruvane::Animation::run(0.3, Ruvane::Timing::standard, {[self, from, to](double t) {
                                       if (self) {
                                           self->alpha_ = Ruvane::lerp(from, to, t);
                                           self->update();
                                       }
                                   }});
}

void OverlayScroller::enterEvent(QEnterEvent*) {
    if (!isHovering_) {
        isHovering_ = true;
        animateAlpha();
    }
    update();
}

void OverlayScroller::leaveEvent(QEvent*) {
    if (isHovering_) {
        isHovering_ = false;
        animateAlpha();
    }
    update();
}
