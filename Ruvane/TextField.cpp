#include "Ruvane/TextField.h"

#include <QApplication>

namespace Ruvane {

TextField::TextField(QWidget* parent) : View(parent) {}

QFont TextField::defaultFont() const {
    QFont font = QApplication::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    return font;
}

QFont TextField::effectiveFont() const {
    return font_.value_or(defaultFont());
}

void TextField::setStringValue(const QString& text) {
    // Layout passes set their labels' texts: the same text must not ask for another pass.
    if (!attributed_ && value_ == AttributedString(text))
        return;
    value_ = AttributedString(text);
    attributed_ = false;
    update();
    updateGeometry();
    textChanged();
}

AttributedString TextField::attributedStringValue() const {
    if (attributed_)
        return value_;
    TextAttributes attributes;
    attributes.font = effectiveFont();
    if (textColor_)
        attributes.foregroundColor = *textColor_;
    attributes.alignment = alignment_;
    return AttributedString(value_.string(), attributes);
}

void TextField::setAttributedStringValue(const AttributedString& text) {
    if (attributed_ && value_ == text)
        return;
    value_ = text;
    attributed_ = true;
    update();
    updateGeometry();
    textChanged();
}

void TextField::setTextFont(const QFont& font) {
    font_ = font;
    update();
    updateGeometry();
}

void TextField::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void TextField::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void TextField::setMaximumNumberOfLines(int lines) {
    maximumNumberOfLines_ = lines;
    update();
    updateGeometry();
}

void TextField::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    update();
    updateGeometry();
}

TextLayoutOptions TextField::layoutOptions(double width) const {
    TextLayoutOptions options;
    options.width = width;
    options.maximumNumberOfLines = maximumNumberOfLines_;
    options.lineBreakMode = lineBreakMode_;
    options.defaultFont = effectiveFont();
    options.defaultColor = textColor_.value_or(QColor(Qt::black));
    options.defaultAlignment = alignment_;
    return options;
}

} // namespace Ruvane
