/*
 * Draws a ring around the widget holding keyboard focus, using one overlay widget inside that
 * widget's window. An application-wide event filter drives it: gaining focus places the ring at
 * once, while losing it, or a change of geometry or visibility, queues place() for later. place()
 * works everything out afresh from the current target, so it can be called repeatedly and ends by
 * either hiding or positioning the overlay. The ring depends on the window's
 * WA_KeyboardFocusChange attribute, which a mouse press clears here.
 */
#include "Common/UI/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace {

constexpr int kRingWidth = FocusRing::kRingWidth;
constexpr double kRingRadius = 4;

// A keyboard-focus highlight in the palette's blue, half seen so the control under it stays readable.
QColor ringColor() {
    QColor color(0x3A, 0x7B, 0xFC);
    color.setAlphaF(0.6);
    return color;
}

} // namespace

class FocusRing::Overlay final : public QWidget {
public:
    // Being a child of the window, it can lie over any control there and is destroyed with the
    // window. It takes neither mouse nor focus, so it cannot disturb the control it marks.
    explicit Overlay(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("FocusRing"));
    }

    void setRadius(double radius) {
        if (radius_ == radius)
            return;
        radius_ = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(ringColor(), kRingWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path is inset by half the pen width; otherwise the
        // outer half of the stroke would be clipped.
        const QRectF ring =
            QRectF(rect()).adjusted(kRingWidth / 2.0, kRingWidth / 2.0, -kRingWidth / 2.0, -kRingWidth / 2.0);
        painter.drawRoundedRect(ring, radius_, radius_);
    }

private:
    double radius_ = kRingRadius;
};

// Repeated calls add nothing, because the existing instance is found by its object name. The
// application owns it.
void FocusRing::install() {
    if (qApp && !qApp->findChild<QObject*>(QStringLiteral("velkorFocusRing"), Qt::FindDirectChildrenOnly))
        new FocusRing(qApp);
}

FocusRing::FocusRing(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("velkorFocusRing"));
    if (qApp)
        qApp->installEventFilter(this);
}

FocusRing::~FocusRing() {
    // While the application object goes, the overlay goes with its window: deleting a widget then reaches parts of
    // the toolkit already torn down.
    if (overlay_ && !QCoreApplication::closingDown())
        delete overlay_.data();
}

QWidget* FocusRing::ringedWidget() const {
    return overlay_ && overlay_->isVisible() ? target_.data() : nullptr;
}

// The ring is for widgets reachable by Tab. The no-ring property counts on the widget itself and
// on each ancestor up to and including its window; the walk stops there, so a dialog does not
// inherit it from its parent window.
bool FocusRing::wantsRing(const QWidget* widget) const {
    if (!widget || !widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kNoRingProperty).toBool())
            return false;
        if (w->isWindow())
            break;
    }
    const QWidget* window = widget->window();
    return window && window->testAttribute(Qt::WA_KeyboardFocusChange);
}

void FocusRing::follow(QWidget* widget) {
    target_ = widget;
    place();
}

void FocusRing::place() {
    QWidget* target = target_.data();
    if (!target || !wantsRing(target) || !target->hasFocus()) {
        if (overlay_)
            overlay_->hide();
        return;
    }
    QWidget* window = target->window();
    // An overlay cannot draw outside its own window, so a target in another window needs a new
    // one.
    if (!overlay_ || overlay_->parentWidget() != window) {
        if (overlay_)
            delete overlay_.data();
        overlay_ = new Overlay(window);
    }
    // The area is in the target's own coordinates; a missing, invalid or empty one falls back to
    // the whole widget.
    const QVariant area = target->property(kRingAreaProperty);
    const QRect seen = area.canConvert<QRect>() && area.toRect().isValid() ? area.toRect() : target->rect();
    // The radius set is that of the stroke's centre line, half a ring width outside the control: a
    // corner of 6 with a ring 2 wide would give 7.
    const QVariant radius = target->property(kRingRadiusProperty);
    // The ring runs its own width outside the control's corners.
    overlay_->setRadius(radius.isValid() ? radius.toDouble() + kRingWidth / 2.0 : kRingRadius);
    // Only the part of the control its scroll views leave visible gets the ring.
    QRect visible(target->mapTo(window, seen.topLeft()), seen.size());
    // Each ancestor cuts the rectangle in window coordinates: a control spanning 90 to 110 in a
    // viewport that ends at 100 keeps 90 to 100.
    for (const QWidget* parent = target->parentWidget(); parent && parent != window; parent = parent->parentWidget())
        visible &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    if (visible.isEmpty()) {
        overlay_->hide();
        return;
    }
    // Where the control meets the window's edge the ring comes inside it, so no side of the ring is cut off.
    overlay_->setGeometry(visible.adjusted(-kRingWidth, -kRingWidth, kRingWidth, kRingWidth) & window->rect());
    // Siblings created or raised since the last placement would otherwise cover the ring.
    overlay_->raise();
    overlay_->show();
    overlay_->update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget == QApplication::focusWidget())
            follow(widget);
        break;
    case QEvent::FocusOut:
        // Queued so that place() checks hasFocus() after the focus change has finished.
        if (watched == target_.data())
            QMetaObject::invokeMethod(
                this, [this] { place(); }, Qt::QueuedConnection);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press ends moving through the window by keyboard until the next Tab.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window()) {
            widget->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
            if (overlay_ && overlay_->isVisible() && overlay_->window() == widget->window())
                overlay_->hide();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent: {
        QWidget* target = target_.data();
        auto* widget = qobject_cast<QWidget*>(watched);
        // Ancestors count because scrolling moves a parent while the target's own position stays
        // unchanged. The overlay's own events are skipped, since place() causes them. Queuing lets
        // the move or resize be handled first.
        if (target && widget && widget != overlay_.data() && (widget == target || widget->isAncestorOf(target)))
            QMetaObject::invokeMethod(
                this, [this] { place(); }, Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
    // Only observes; every event goes on to its receiver.
    return false;
}
