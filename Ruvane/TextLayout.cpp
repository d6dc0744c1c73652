#include "Ruvane/TextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Ruvane {

namespace {

QList<QTextLayout::FormatRange> formatsOf(const AttributedString& text) {
    QList<QTextLayout::FormatRange> formats;
    for (const auto& run : text.runs()) {
        QTextCharFormat format;
        const auto& a = run.attributes;
        if (a.font)
            format.setFont(*a.font, QTextCharFormat::FontPropertiesAll);
        if (a.foregroundColor)
            format.setForeground(*a.foregroundColor);
        if (a.underline)
            format.setFontUnderline(*a.underline);
        formats.append({run.start, run.length, format});
    }
    return formats;
}

} // namespace

TextLayout::TextLayout(const AttributedString& text, const TextLayoutOptions& options)
    : defaultColor_(options.defaultColor) {
    QString string = text.string();
    // Line separators of the text are hard breaks, as in a text container.
    string.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_ = std::make_unique<QTextLayout>(string, options.defaultFont);
    layout_->setFormats(formatsOf(text));

    QTextOption option;
    const auto alignment = text.isEmpty() ? std::nullopt : text.attributesAt(0).alignment;
    option.setAlignment(alignment.value_or(options.defaultAlignment) & Qt::AlignHorizontal_Mask);
    const bool singleLine =
        options.lineBreakMode == LineBreakMode::clipping || options.lineBreakMode == LineBreakMode::truncatingTail;
    option.setWrapMode(singleLine ? QTextOption::NoWrap
                       : options.lineBreakMode == LineBreakMode::charWrapping
                           ? QTextOption::WrapAnywhere
                           : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(option);

    const double width = options.width > 0 ? options.width : std::numeric_limits<double>::max() / 4;
    int limit = options.maximumNumberOfLines;
    if (singleLine && limit == 0)
        limit = std::numeric_limits<int>::max();
    double y = 0;
    double usedWidth = 0;
    layout_->beginLayout();
    for (;;) {
        QTextLine line = layout_->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        usedWidth = std::max(usedWidth, line.naturalTextWidth());
        lines_.push_back(line);
        if (limit > 0 && static_cast<int>(lines_.size()) >= limit)
            break;
    }
    layout_->endLayout();
    if (lines_.empty())
        y = QFontMetricsF(options.defaultFont).height();
    used_ = {std::ceil(usedWidth), std::ceil(y)};
}

void TextLayout::draw(QPainter& painter, QPointF origin) const {
    painter.save();
    painter.setPen(defaultColor_);
    for (const auto& line : lines_)
        line.draw(&painter, origin);
    painter.restore();
}

int TextLayout::characterIndexAt(QPointF point) const {
    if (lines_.empty())
        return 0;
    const QTextLine* hit = &lines_.back();
    for (const auto& line : lines_) {
        if (point.y() < line.y() + line.height()) {
            hit = &line;
            break;
        }
    }
    int index = hit->xToCursor(point.x(), QTextLine::CursorOnCharacter);
    // A point past a line's end is nearest to its last character, not the position after it.
    const int lineEnd = hit->textStart() + hit->textLength();
    if (index >= lineEnd && hit->textLength() > 0)
        index = lineEnd - 1;
    return index;
}

QRectF TextLayout::boundingRect(int start, int length) const {
    QRectF result;
    const int end = start + length;
    for (const auto& line : lines_) {
        const int lineStart = line.textStart(), lineEnd = lineStart + line.textLength();
        const int from = std::max(start, lineStart), to = std::min(end, lineEnd);
        if (from >= to)
            continue;
        const double x1 = line.cursorToX(from), x2 = line.cursorToX(to);
        const QRectF piece(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
        result = result.isNull() ? piece : result.united(piece);
    }
    return result;
}

} // namespace Ruvane
