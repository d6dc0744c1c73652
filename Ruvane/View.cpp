#include "Ruvane/View.h"

#include "Ruvane/Animation.h"
#include "Ruvane/Fade.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace Ruvane {

View::View(QWidget* parent) : QWidget(parent) {}

View::~View() = default;

void View::setWantsLayer(bool wants) {
    wantsLayer_ = wants;
    update();
}

Layer& View::layer() {
    wantsLayer_ = true;
    update();
    return layer_;
}

void View::setLayerBackgroundColor(std::optional<QColor> color) {
    layer().backgroundColor = std::move(color);
}

void View::setCornerRadius(double radius) {
    layer().cornerRadius = radius;
}

void View::setBorder(std::optional<QColor> color, double width) {
    auto& l = layer();
    l.borderColor = std::move(color);
    l.borderWidth = width;
}

double View::alphaValue() const {
    return effect_ ? effect_->opacity() : 1.0;
}

void View::setAlphaValue(double alpha) {
    if (alphaFade_ && alphaFade_->isRunning())
        alphaFade_->setValue(alpha);
    else
        layerEffect()->setOpacity(alpha);
}

void View::animateAlphaValue(double alpha, double duration, Timing timing, std::function<void()> completion) {
    if (!alphaFade_)
        alphaFade_ = std::make_unique<Fade>([this](double value) { layerEffect()->setOpacity(value); }, alphaValue());
    else if (!alphaFade_->isRunning())
        alphaFade_->setValue(alphaValue());
    alphaFade_->animateTo(alpha, duration, timing, std::move(completion));
}

void View::setShadow(std::optional<Shadow> shadow) {
    layerEffect()->setShadow(std::move(shadow));
}

LayerEffect* View::layerEffect() {
    if (!effect_) {
        effect_ = new LayerEffect(this);
        setGraphicsEffect(effect_);
    }
    return effect_;
}

void View::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (wantsLayer_) {
        updateLayer();
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect());
        QPainterPath shape;
        if (layer_.cornerRadius > 0)
            shape.addRoundedRect(bounds, layer_.cornerRadius, layer_.cornerRadius);
        else
            shape.addRect(bounds);
        if (layer_.backgroundColor && layer_.backgroundColor->alpha() > 0)
            painter.fillPath(shape, *layer_.backgroundColor);
        if (layer_.masksToBounds || layer_.cornerRadius > 0)
            painter.setClipPath(shape);
        draw(painter);
        painter.setClipping(false);
        if (layer_.borderColor && layer_.borderWidth > 0) {
            const double half = layer_.borderWidth / 2;
            QPainterPath border;
            const QRectF inner = bounds.adjusted(half, half, -half, -half);
            const double radius = std::max(0.0, layer_.cornerRadius - half);
            border.addRoundedRect(inner, radius, radius);
            painter.setPen(QPen(*layer_.borderColor, layer_.borderWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(border);
        }
        return;
    }
    draw(painter);
}

void View::draw(QPainter&) {}

bool View::event(QEvent* event) {
    // On show as well: a view laid out while its window was hidden read the sizes of subviews whose own resizes
    // wait for the show, and by now they have had them.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        layoutSubviews();
    return QWidget::event(event);
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void View::layoutSubtreeIfNeeded() {
    layoutSubviews();
    for (QObject* child : children()) {
        if (auto* view = dynamic_cast<View*>(child))
            view->layoutSubtreeIfNeeded();
    }
}

void View::addAnimation(const std::string& key, std::shared_ptr<Animation> animation) {
    if (auto old = animations_[key]; old && old != animation)
        old->cancel();
    animations_[key] = std::move(animation);
}

std::shared_ptr<Animation> View::animationForKey(const std::string& key) const {
    const auto it = animations_.find(key);
    return it != animations_.end() && it->second->isRunning() ? it->second : nullptr;
}

void View::removeAnimation(const std::string& key) {
    const auto it = animations_.find(key);
    if (it == animations_.end())
        return;
    it->second->cancel();
    animations_.erase(it);
}

void View::removeAllAnimations() {
    for (auto& [key, animation] : animations_)
        animation->cancel();
    animations_.clear();
    if (effect_) {
        effect_->setPresentationOpacity(std::nullopt);
        effect_->setPresentationScale(std::nullopt);
    }
}

size_t View::animationCount() const {
    size_t count = 0;
    for (const auto& [key, animation] : animations_)
        count += animation->isRunning() ? 1 : 0;
    return count;
}

void View::removeFromSuperview() {
    if (!parentWidget())
        return;
    hide();
    setParent(nullptr);
}

} // namespace Ruvane
