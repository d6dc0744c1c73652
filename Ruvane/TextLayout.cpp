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

// The text cut at the last character that leaves room for an ellipsis within the width; a text that fits, or one
// made of several lines, is kept as it is.
QString truncatedAtTail(const QString& string, const QList<QTextLayout::FormatRange>& formats, const QFont& font,
                        double width) {
    if (string.contains(QChar::LineSeparator))
        return string;
    QTextLayout whole(string, font);
    whole.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    whole.setTextOption(option);
    whole.beginLayout();
    QTextLine line = whole.createLine();
    if (!line.isValid()) {
        whole.endLayout();
        return string;
    }
    line.setLineWidth(std::numeric_limits<double>::max() / 4);
    whole.endLayout();
    // Widths measured in whole pixels (font metrics round) still fit a text a fraction wider.
    if (std::round(line.naturalTextWidth()) <= width)
        return string;
    const QChar ellipsis(0x2026);
    const double room = std::max(0.0, width - QFontMetricsF(font).horizontalAdvance(ellipsis));
    int cut = line.xToCursor(room, QTextLine::CursorBetweenCharacters);
    // xToCursor gives the nearest boundary; the kept part must not reach past the room.
    while (cut > 0 && line.cursorToX(cut) > room)
        --cut;
    // Never split a surrogate pair or a letter from its combining marks.
    while (cut > 0 && cut < string.size() && (string.at(cut).isLowSurrogate() || string.at(cut).isMark()))
        --cut;
    return string.left(cut) + ellipsis;
}

} // namespace

TextLayout::TextLayout(const AttributedString& text, const TextLayoutOptions& options)
    : defaultColor_(options.defaultColor) {
    QString string = text.string();
    // Line separators of the text are hard breaks, as in a text container.
    string.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const auto formats = formatsOf(text);
    if (options.lineBreakMode == LineBreakMode::truncatingTail && options.width > 0)
        string = truncatedAtTail(string, formats, options.defaultFont, options.width);
    layout_ = std::make_unique<QTextLayout>(string, options.defaultFont);
    layout_->setFormats(formats);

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
