#include "Common/UI/MyLabelCell.h"

#include "Ruvane/TextField.h"
#include "Ruvane/TextLayout.h"

#include <QPainter>
#include <algorithm>

Ruvane::Size MyLabelCell::textSize(double width) const {
    auto options = field_.layoutOptions(width);
    options.maximumNumberOfLines = maximumNumberOfLines_;
    return Ruvane::TextLayout(field_.attributedStringValue(), options).usedSize();
}

Ruvane::Point MyLabelCell::boxOrigin(Qt::Alignment alignment, Ruvane::Size cell, Ruvane::Size box) {
    if (alignment & Qt::AlignRight)
        return {cell.width - box.width, 0};
    if (alignment & Qt::AlignHCenter)
        // Text taller than the cell shows its first lines rather than its middle ones.
        return {(cell.width - box.width) / 2, std::max(0.0, (cell.height - box.height) / 2)};
    return {0, 0};
}

void MyLabelCell::drawInterior(QPainter& painter, Ruvane::Size cellSize) const {
    const Ruvane::AttributedString text = field_.attributedStringValue();
    const Ruvane::Size used = textSize(cellSize.width);
    // The whole text is laid out; lines beyond the limit fall outside the label and are clipped.
    auto options = field_.layoutOptions(cellSize.width);
    options.maximumNumberOfLines = 0;
    Ruvane::TextLayout whole(text, options);
    const Ruvane::Size box{std::max(whole.usedSize().width, used.width),
                           std::max(whole.usedSize().height, used.height)};
    const auto alignment =
        text.isEmpty() ? field_.alignment() : text.attributesAt(0).alignment.value_or(field_.alignment());
    const Ruvane::Point origin = boxOrigin(alignment, cellSize, box);
    // Lines are aligned inside the box, which sits where the alignment puts it.
    options.width = box.width;
    options.defaultAlignment = alignment;
    Ruvane::TextLayout(text, options).draw(painter, QPointF(origin.x, origin.y));
}
