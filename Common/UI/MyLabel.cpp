/*
 * Joins a text field to a cell that measures and draws its text, and keeps the measured height in
 * heightConstraint_. Changes of text, font or size lead to updateAutoHeight, which measures at the
 * current width and tells the layout.
 */
#include "Common/UI/MyLabel.h"

#include "Extension/AppFont.h"

#include <QPainter>
#include <cmath>

MyLabel::MyLabel(QWidget* parent) : Ruvane::TextField(parent), cell_(*this) {
    setWantsLayer(true);
    setEditable(false);
    setBordered(false);
    setBezeled(false);
}

QFont MyLabel::defaultFont() const {
    return appFont(13, QFont::Normal);
}

void MyLabel::setStringValue(const QString& text) {
    Ruvane::TextField::setStringValue(text);
    // Without a font there is nothing to measure with; setTextFont measures later if text is there
    // by then.
    if (textFont())
        updateAutoHeight();
}

void MyLabel::setAttributedStringValue(const Ruvane::AttributedString& text) {
    Ruvane::TextField::setAttributedStringValue(text);
    updateAutoHeight();
}

void MyLabel::setTextFont(const QFont& font) {
    Ruvane::TextField::setTextFont(font);
    if (!stringValue().isEmpty())
        updateAutoHeight();
}

void MyLabel::setMaximumNumberOfLines(int lines) {
    Ruvane::TextField::setMaximumNumberOfLines(lines);
    // The cell holds its own limit, which textSize puts over the one in the field's layout
    // options.
    cell_.setMaximumNumberOfLines(lines);
}

void MyLabel::updateAutoHeight() {
    if (autoSetHeight_)
        heightConstraint_.constant = cell_.textSize(width()).height;
    heightConstraint_.active = autoSetHeight_;
    updateGeometry();
}

QSize MyLabel::sizeHint() const {
    const auto size = cell_.textSize(0);
    const double height = heightConstraint_.active ? heightConstraint_.constant : size.height;
    // Rounded up, so 33.2 becomes 34 and the last line is not cut.
    return {static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(height))};
}

int MyLabel::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(cell_.textSize(width).height));
}

void MyLabel::resizeEvent(QResizeEvent* event) {
    Ruvane::TextField::resizeEvent(event);
    updateAutoHeight();
}

void MyLabel::draw(QPainter& painter) {
    cell_.drawInterior(painter, {double(width()), double(height())});
}
