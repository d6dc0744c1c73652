#include "Ruvane/MacButton.h"

#include "Ruvane/KeyboardActivation.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace Ruvane {

namespace {

QPixmap swatch(const QColor& color) {
    QPixmap pixmap(1, 1);
    QColor opaque = color;
    opaque.setAlphaF(1);
    pixmap.fill(opaque);
    return pixmap;
}

} // namespace

MacButton::MacButton(QWidget* parent) : View(parent) {
    setWantsLayer(true);
    setMouseTracking(true);
    // Reached with Tab, never taken by a click: a click leaves the keyboard where the user had it.
    setFocusPolicy(Qt::TabFocus);
}

MacButton::~MacButton() = default;

void MacButton::setButtonState(State state) {
    buttonState_ = state;
    updateAppearance();
}

void MacButton::insertState(State state) {
    buttonState_.insert(state);
    updateAppearance();
}

void MacButton::removeState(State state) {
    buttonState_.remove(state);
    updateAppearance();
}

void MacButton::setSelected(bool selected) {
    isSelected_ = selected;
    if (selected) {
        removeState(State::normal);
        insertState(State::selected);
    } else {
        removeState(State::selected);
        insertState(State::normal);
    }
}

MacButton::Appearance& MacButton::slot(State state, bool& found) {
    static Appearance discard;
    const auto variant = variantForSetter(state);
    found = variant.has_value();
    if (!variant) {
        discard = {};
        return discard;
    }
    return appearances_[static_cast<size_t>(*variant)];
}

void MacButton::setTitleColor(const QColor& color, State state) {
    bool found = false;
    auto& a = slot(state, found);
    if (found)
        a.titleColor = color;
}

void MacButton::setTitle(const QString& title, State state) {
    bool found = false;
    auto& a = slot(state, found);
    if (found)
        a.title = title;
}

void MacButton::setAttributedTitle(const AttributedString& title, State state) {
    bool found = false;
    auto& a = slot(state, found);
    if (found)
        a.attributedTitle = title;
}

void MacButton::setBackgroundColor(const QColor& color, State state) {
    bool found = false;
    auto& a = slot(state, found);
    if (found)
        a.backImage = BackImage{swatch(color), color.alphaF()};
}

void MacButton::setBackgroundImage(const std::optional<QPixmap>& image, State state, double alpha) {
    if (!image)
        return;
    bool found = false;
    auto& a = slot(state, found);
    if (found)
        a.backImage = BackImage{*image, std::clamp(alpha, 0.0, 1.0)};
}

void MacButton::setImage(const std::optional<QPixmap>& image, State state, ImagePosition position) {
    if (!image)
        return;
    bool found = false;
    auto& a = slot(state, found);
    if (found)
        a.image = Image{*image, position};
}

void MacButton::addTarget(QObject* target, Action action) {
    addTarget(target, std::move(action), Event::touchUpInside);
}

void MacButton::addTarget(QObject* target, Action action, Event events) {
    QPointer<QObject> weakTarget(target);
    QPointer<MacButton> self(this);
    actions_.add({events, [weakTarget] { return !weakTarget.isNull(); },
                  [self, action = std::move(action)] {
                      if (self && action)
                          action(*self);
                  }});
}

void MacButton::setPlainTitle(const QString& title) {
    cell_.title = title;
    update();
}

void MacButton::setPlainAttributedTitle(const AttributedString& title) {
    cell_.attributedTitle = title;
    update();
    updateGeometry();
}

void MacButton::setPlainImage(const std::optional<QPixmap>& image) {
    cell_.image = image;
    update();
    updateGeometry();
}

void MacButton::setImagePosition(ImagePosition position) {
    cell_.imagePosition = position;
    update();
}

void MacButton::setButtonFont(const QFont& font) {
    cell_.font = font;
    update();
    updateGeometry();
}

void MacButton::setAlignment(Qt::Alignment alignment) {
    cell_.alignment = alignment;
    update();
}

AttributedString MacButton::makeAttributedTitle(const QColor& color, const QString& title,
                                                std::optional<Qt::Alignment> alignment) const {
    TextAttributes attributes;
    attributes.font = cell_.font;
    attributes.foregroundColor = color;
    if (alignment)
        attributes.alignment = *alignment;
    return AttributedString(title, attributes);
}

void MacButton::applyTitle(const std::optional<AttributedString>& attributedTitle, const std::optional<QString>& title,
                           const std::optional<QColor>& titleColor) {
    const auto& normal = appearance(Variant::normal);
    const QColor color = titleColor ? *titleColor : normal.titleColor.value_or(QColor(Qt::white));
    if (attributedTitle)
        setPlainAttributedTitle(*attributedTitle);
    else if (title)
        setPlainAttributedTitle(makeAttributedTitle(color, *title, cell_.alignment));
    else if (normal.attributedTitle)
        setPlainAttributedTitle(*normal.attributedTitle);
    else
        setPlainAttributedTitle(makeAttributedTitle(color, normal.title.value_or(QString()), cell_.alignment));
}

void MacButton::applyBackgroundImage(const std::optional<BackImage>& backImage, const std::optional<Image>& image) {
    const auto& normal = appearance(Variant::normal);
    if (backImage) {
        cell_.backgroundImage = backImage->image;
        cell_.backgroundImageAlpha = backImage->alpha;
    } else {
        cell_.backgroundImage = normal.backImage ? std::optional<QPixmap>(normal.backImage->image) : std::nullopt;
        cell_.backgroundImageAlpha = normal.backImage ? normal.backImage->alpha : 1.0;
    }
    // Without an image for the variant or for normal, whatever shows now stays.
    const std::optional<Image> chosen = image ? image : normal.image;
    if (chosen) {
        setPlainImage(chosen->image);
        setImagePosition(chosen->position);
    }
}

void MacButton::updateAppearance() {
    const bool enabled = isEnabled();
    cell_.enabled = enabled;
    const auto variant = appearanceVariant(enabled, buttonState_);
    if (!enabled) {
        const auto& disabled = appearance(Variant::disable);
        cell_.imageDimsWhenDisabled = !disabled.backImage && !disabled.image;
        cell_.isEnableCustomDisableTitle = disabled.titleColor || disabled.attributedTitle;
    }
    if (variant) {
        const Appearance& a = appearance(*variant);
        applyBackgroundImage(a.backImage, a.image);
        applyTitle(a.attributedTitle, a.title, a.titleColor);
    }
    update();
}

void MacButton::updateHeight() {
    double height = 0;
    if (autoSetHeight_) {
        const double measured = cell_.titleSize(width()).height;
        if (measured != 0) {
            const double imageHeight = cell_.image ? cell_.image->height() / cell_.image->devicePixelRatio() : 0.0;
            height = std::max(measured, imageHeight);
            heightConstraint_.constant = height;
        }
    }
    heightConstraint_.active = height != 0 && autoSetHeight_;
    updateGeometry();
}

QSize MacButton::sizeHint() const {
    const Size title = cell_.titleSize(0);
    double w = title.width, h = title.height;
    if (cell_.image && cell_.imagePosition != ImagePosition::noImage) {
        const QSizeF i = QSizeF(cell_.image->size()) / cell_.image->devicePixelRatio();
        const bool side =
            cell_.imagePosition == ImagePosition::imageLeft || cell_.imagePosition == ImagePosition::imageRight ||
            cell_.imagePosition == ImagePosition::imageLeading || cell_.imagePosition == ImagePosition::imageTrailing;
        const bool stacked =
            cell_.imagePosition == ImagePosition::imageAbove || cell_.imagePosition == ImagePosition::imageBelow;
        if (cell_.imagePosition == ImagePosition::imageOnly) {
            w = i.width();
            h = i.height();
        } else {
            w = side ? w + i.width() : std::max(w, i.width());
            h = stacked ? h + i.height() : std::max(h, i.height());
        }
    }
    if (heightConstraint_.active)
        h = heightConstraint_.constant;
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

void MacButton::draw(QPainter& painter) {
    cell_.drawInterior(painter, Rect(0, 0, width(), height()));
}

void MacButton::layoutPass() {
    updateAppearance();
    updateHeight();
}

void MacButton::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layoutPass();
}

void MacButton::showEvent(QShowEvent* event) {
    View::showEvent(event);
    layoutPass();
}

void MacButton::changeEvent(QEvent* event) {
    View::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        setButtonState(isEnabled() ? State::normal : State::disable);
}

bool MacButton::hitTest(QPointF windowPoint) const {
    const QWidget* top = window();
    if (!top)
        return false;
    return top->childAt(windowPoint.toPoint()) == this || (top == this && rect().contains(windowPoint.toPoint()));
}

void MacButton::mouseDown(QMouseEvent* event, int clickCount) {
    if (event->button() != Qt::LeftButton) {
        View::mousePressEvent(event);
        return;
    }
    if (!hitTest(mapTo(window(), event->position()))) {
        // A press on a subview or beside the button is swallowed.
        isDownInButton_ = false;
        event->accept();
        return;
    }
    isDownInButton_ = true;
    insertState(State::active);
    highlighted_ = true;
    const double pressure = event->points().isEmpty() ? 1.0 : event->points().first().pressure();
    actions_.sendActions(Event::touchDown, MacButtonActions::MouseDown{clickCount, pressure}, isEnabled());
    event->accept();
}

void MacButton::mousePressEvent(QMouseEvent* event) {
    mouseDown(event, 1);
}

void MacButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mouseDown(event, 2);
}

void MacButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!isDownInButton_ || event->button() != Qt::LeftButton) {
        View::mouseReleaseEvent(event);
        return;
    }
    highlighted_ = false;
    removeState(State::active);
    const bool inside = rect().contains(event->position().toPoint());
    if (inside) {
        insertState(State::hover);
        actions_.touchUpInside(isEnabled());
    } else {
        removeState(State::hover);
        actions_.callPairs(Event::touchUpOutside, isEnabled());
    }
    isDownInButton_ = false;
    event->accept();
}

void MacButton::mouseMoveEvent(QMouseEvent* event) {
    View::mouseMoveEvent(event);
    if (hitTest(mapTo(window(), event->position())))
        insertState(State::hover);
    else
        removeState(State::hover);
}

void MacButton::enterEvent(QEnterEvent* event) {
    if (!hitTest(mapTo(window(), event->position())))
        return;
    insertState(State::hover);
    actions_.callPairs(Event::mouseEnter, isEnabled());
}

void MacButton::keyPressEvent(QKeyEvent* event) {
    if (!isActivationKey(*event) || !isEnabled()) {
        View::keyPressEvent(event);
        return;
    }
    performClick();
    event->accept();
}

void MacButton::performClick() {
    if (!isEnabled())
        return;
    actions_.sendActions(Event::touchDown, MacButtonActions::MouseDown{1, 1.0}, true);
    actions_.touchUpInside(true);
}

void MacButton::leaveEvent(QEvent*) {
    removeState(State::hover);
    actions_.callPairs(Event::mouseExit, isEnabled());
}

} // namespace Ruvane
