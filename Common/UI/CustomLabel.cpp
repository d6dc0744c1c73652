#include "Common/UI/CustomLabel.h"

#include "Ruvane/TextLayout.h"

#include <QPainter>
#include <cmath>

Ruvane::Rect CustomLabelCell::titleRect(const Ruvane::Rect& bounds) {
    return {bounds.x + kPadding, bounds.y, std::max(0.0, bounds.width - 2 * kPadding), bounds.height};
}

Ruvane::Rect CustomLabelCell::centredRect(const Ruvane::Rect& r, double textHeight) {
    return {r.x, r.y + (r.height - textHeight) * 0.5, r.width, r.height};
}

CustomLabel::CustomLabel(QWidget* parent) : Ruvane::TextField(parent) {
    setEditable(false);
    setBordered(false);
    setSelectable(false);
    setBezeled(false);
}

double CustomLabel::textWidth() const {
    return CustomLabelCell::titleRect(Ruvane::Rect(0, 0, width(), height())).width;
}

QPointF CustomLabel::textOrigin() const {
    const Ruvane::Rect title = CustomLabelCell::titleRect(Ruvane::Rect(0, 0, width(), height()));
    const double textHeight = Ruvane::TextLayout(attributedStringValue(), layoutOptions(title.width)).usedSize().height;
    const Ruvane::Rect centred = CustomLabelCell::centredRect(title, textHeight);
    return {centred.x, centred.y};
}

void CustomLabel::draw(QPainter& painter) {
    const QPointF origin = textOrigin();
    Ruvane::TextLayout(attributedStringValue(), layoutOptions(textWidth())).draw(painter, origin);
}

QSize CustomLabel::sizeHint() const {
    const auto size = Ruvane::TextLayout(attributedStringValue(), layoutOptions(0)).usedSize();
    return {static_cast<int>(std::ceil(size.width + 2 * CustomLabelCell::kPadding)),
            static_cast<int>(std::ceil(size.height))};
}

int CustomLabel::heightForWidth(int width) const {
    const double inner = std::max(1.0, width - 2 * CustomLabelCell::kPadding);
    return static_cast<int>(
        std::ceil(Ruvane::TextLayout(attributedStringValue(), layoutOptions(inner)).usedSize().height));
}
