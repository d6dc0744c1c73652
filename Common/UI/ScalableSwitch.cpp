#include "Common/UI/ScalableSwitch.h"

#include "Common/UI/KitAccessibility.h"
#include "Resources/ColorAssets.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/KeyboardActivation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The track and knob of the switch.
class SwitchFace final : public Ruvane::View {
public:
    SwitchFace(ScalableSwitch* owner) : Ruvane::View(owner), owner_(owner) {}

protected:
    void draw(QPainter& painter) override {
        painter.setRenderHint(QPainter::Antialiasing);
        // The owner's scale, once applied, shrinks the drawing about its centre.
        const double scale = owner_->appliedScale();
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(scale, scale);
        painter.translate(-width() / 2.0, -height() / 2.0);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = r.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(owner_->isOn() ? Colors::color_primary_normal.color() : Colors::N400.color());
        painter.drawRoundedRect(r, radius, radius);
        const double knob = r.height() - 4;
        const double x = owner_->isOn() ? r.right() - 2 - knob : r.left() + 2;
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(x, r.top() + 2, knob, knob));
    }

private:
    ScalableSwitch* owner_;
};

} // namespace

ScalableSwitch::ScalableSwitch(double scaleFactor, QWidget* parent) : BaseView(parent), scaleFactor_(scaleFactor) {
    setWantsLayer(true);
    new SwitchFace(this);
    resize(static_cast<int>(kNaturalWidth), static_cast<int>(kNaturalHeight));
    // As the platform's switch: reached with Tab, turned with Space.
    setFocusPolicy(Qt::TabFocus);
}

QSize ScalableSwitch::sizeHint() const {
    return {static_cast<int>(kNaturalWidth), static_cast<int>(kNaturalHeight)};
}

void ScalableSwitch::setOn(bool on) {
    const bool changed = on_ != on;
    on_ = on;
    if (changed)
        KitAccessibility::checkedChanged(this);
    update();
    if (switchView_)
        switchView_->update();
}

void ScalableSwitch::setScaleFactor(double factor) {
    scaleFactor_ = factor;
    updateMask();
}

QWidget* ScalableSwitch::switchView() {
    if (!switchViewLooked_) {
        switchViewLooked_ = true;
        for (QObject* child : children()) {
            if (child->isWidgetType()) {
                switchView_ = static_cast<QWidget*>(child);
                break;
            }
        }
    }
    return switchView_;
}

Ruvane::Rect ScalableSwitch::scaledHitRect(const Ruvane::Rect& r, double factor) {
    return {r.x + (1 - factor) * r.width / 2, r.y + (1 - factor) * r.height / 2, factor * r.width, factor * r.height};
}

QWidget* ScalableSwitch::hitTest(QPointF superviewPoint) {
    QWidget* face = switchView();
    if (!face || !parentWidget())
        return nullptr;
    const QPointF local = superviewPoint - QPointF(pos());
    const Ruvane::Rect hit = scaledHitRect(Ruvane::fromQt(QRectF(face->geometry())), scaleFactor_);
    return Ruvane::toQt(hit).contains(local) ? this : nullptr;
}

void ScalableSwitch::updateLayer() {
    BaseView::updateLayer();
    if (haveScale_)
        return;
    haveScale_ = true;
    appliedScale_ = scaleFactor_;
    if (switchView_)
        switchView_->update();
    updateMask();
}

void ScalableSwitch::updateMask() {
    QWidget* face = switchView();
    if (!face) {
        // Nothing to hit: every click goes to the views behind.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        return;
    }
    const QRectF hit = Ruvane::toQt(scaledHitRect(Ruvane::fromQt(QRectF(face->geometry())), scaleFactor_));
    setMask(QRegion(Ruvane::toPixels(hit)));
}

void ScalableSwitch::layoutSubviews() {
    if (QWidget* face = switchView())
        face->setGeometry(rect());
    if (haveScale_)
        updateMask();
}

void ScalableSwitch::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !hitTest(mapToParent(event->position()))) {
        event->ignore();
        return;
    }
    toggleByUser();
    event->accept();
}

void ScalableSwitch::keyPressEvent(QKeyEvent* event) {
    // Space alone: Return belongs to the window's default button.
    if (event->key() != Qt::Key_Space || !Ruvane::isActivationKey(*event)) {
        BaseView::keyPressEvent(event);
        return;
    }
    toggleByUser();
    event->accept();
}

void ScalableSwitch::toggleByUser() {
    setOn(!on_);
    if (onToggle)
        onToggle(on_);
}
