#include "Ruvane/TextLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>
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

constexpr QChar kEllipsis(0x2026);

// The kept start (`head` code units) and end (from `tail`) joined by an ellipsis, with the runs' formats moved along.
struct Cut {
    QString string;
    QList<QTextLayout::FormatRange> formats;
};

Cut cutText(const QString& string, const QList<QTextLayout::FormatRange>& formats, int head, int tail) {
    Cut cut{string.left(head) + kEllipsis + string.mid(tail), {}};
    for (const auto& range : formats) {
        const int start = range.start, end = range.start + range.length;
        if (start < head)
            cut.formats.append({start, std::min(end, head) - start, range.format});
        if (end > tail) {
            const int from = std::max(start, tail);
            cut.formats.append({head + 1 + from - tail, end - from, range.format});
        }
    }
    return cut;
}

// The width of the text laid out as one line, as the drawing lays it out: bidirectional runs and fallback fonts
// included.
double lineWidth(const QString& string, const QList<QTextLayout::FormatRange>& formats, const QFont& font) {
    QTextLayout layout(string, font);
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0;
    if (line.isValid()) {
        line.setLineWidth(std::numeric_limits<double>::max() / 4);
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

// Widths measured in whole pixels (font metrics round) still fit a text a fraction wider.
bool fits(double measured, double width) {
    return std::round(measured) <= width;
}

// The positions between user-perceived characters, 0 and the end included.
std::vector<int> graphemeBoundaries(const QString& string) {
    std::vector<int> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    while (finder.toNextBoundary() > 0)
        boundaries.push_back(static_cast<int>(finder.position()));
    if (boundaries.back() != string.size())
        boundaries.push_back(static_cast<int>(string.size()));
    return boundaries;
}

// The text cut to the width, or as it is when it fits or has several lines. The width of a cut grows with the
// characters it keeps, so the most that fits is found by halving.
QString truncated(const QString& string, const QList<QTextLayout::FormatRange>& formats, const QFont& font,
                  double width, LineBreakMode mode, QList<QTextLayout::FormatRange>* keptFormats) {
    if (keptFormats)
        *keptFormats = formats;
    if (string.contains(QChar::LineSeparator) || fits(lineWidth(string, formats, font), width))
        return string;
    const std::vector<int> boundaries = graphemeBoundaries(string);
    const int characters = static_cast<int>(boundaries.size()) - 1;
    const auto cutKeeping = [&](int kept) {
        const int headCount = mode == LineBreakMode::truncatingMiddle ? (kept + 1) / 2 : kept;
        const int tailCount = kept - headCount;
        return cutText(string, formats, boundaries[static_cast<size_t>(headCount)],
                       boundaries[static_cast<size_t>(characters - tailCount)]);
    };
    int low = 0, high = characters - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        const Cut cut = cutKeeping(middle);
        if (fits(lineWidth(cut.string, cut.formats, font), width))
            low = middle;
        else
            high = middle - 1;
    }
    Cut cut = cutKeeping(low);
    if (keptFormats)
        *keptFormats = std::move(cut.formats);
    return cut.string;
}

bool truncates(LineBreakMode mode) {
    return mode == LineBreakMode::truncatingTail || mode == LineBreakMode::truncatingMiddle;
}

} // namespace

TextLayout::TextLayout(const AttributedString& text, const TextLayoutOptions& options)
    : defaultColor_(options.defaultColor) {
    QString string = text.string();
    // Line separators of the text are hard breaks, as in a text container.
    string.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto formats = formatsOf(text);
    // Cut at the tail with room for several lines, the text wraps and its last line ends in the ellipsis.
    const bool wrapsThenTruncates =
        options.lineBreakMode == LineBreakMode::truncatingTail && options.maximumNumberOfLines > 1;
    if (truncates(options.lineBreakMode) && !wrapsThenTruncates && options.width > 0)
        string = truncated(string, QList(formats), options.defaultFont, options.width, options.lineBreakMode, &formats);

    QTextOption option;
    const auto alignment = text.isEmpty() ? std::nullopt : text.attributesAt(0).alignment;
    option.setAlignment(alignment.value_or(options.defaultAlignment) & Qt::AlignHorizontal_Mask);
    const auto lineHeight = text.isEmpty() ? std::nullopt : text.attributesAt(0).lineHeight;
    const bool singleLine =
        options.lineBreakMode == LineBreakMode::clipping || (truncates(options.lineBreakMode) && !wrapsThenTruncates);
    option.setWrapMode(singleLine ? QTextOption::NoWrap
                       : options.lineBreakMode == LineBreakMode::charWrapping
                           ? QTextOption::WrapAnywhere
                           : QTextOption::WrapAtWordBoundaryOrAnywhere);

    const double width = options.width > 0 ? options.width : std::numeric_limits<double>::max() / 4;
    int limit = options.maximumNumberOfLines;
    if (singleLine && limit == 0)
        limit = std::numeric_limits<int>::max();
    // Lays the text out into at most `limit` lines; true when text is left over after the last of them.
    const auto layOut = [&] {
        layout_ = std::make_unique<QTextLayout>(string, options.defaultFont);
        layout_->setFormats(formats);
        layout_->setTextOption(option);
        lines_.clear();
        double y = 0;
        double usedWidth = 0;
        layout_->beginLayout();
        for (;;) {
            QTextLine line = layout_->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            if (lineHeight) {
                line.setPosition(QPointF(0, y + std::max(0.0, *lineHeight - line.height())));
                y += *lineHeight;
            } else {
                line.setPosition(QPointF(0, y));
                y += line.height();
            }
            usedWidth = std::max(usedWidth, line.naturalTextWidth());
            lines_.push_back(line);
            if (limit > 0 && static_cast<int>(lines_.size()) >= limit)
                break;
        }
        layout_->endLayout();
        if (lines_.empty())
            y = QFontMetricsF(options.defaultFont).height();
        used_ = {std::ceil(usedWidth), std::ceil(y)};
        if (lines_.empty())
            return false;
        const QTextLine& last = lines_.back();
        return !string.mid(last.textStart() + last.textLength()).trimmed().isEmpty();
    };
    if (layOut() && wrapsThenTruncates && options.width > 0) {
        const int lastStart = lines_.back().textStart();
        QString rest = string.mid(lastStart);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        QList<QTextLayout::FormatRange> restFormats;
        for (const auto& range : formats) {
            const int from = std::max(range.start, lastStart), to = range.start + range.length;
            if (to > from)
                restFormats.append({from - lastStart, to - from, range.format});
        }
        QList<QTextLayout::FormatRange> keptFormats;
        // Measured as one line, the rest is cut even when it would fit: text follows it.
        rest = truncated(rest + kEllipsis, restFormats, options.defaultFont, options.width,
                         LineBreakMode::truncatingTail, &keptFormats);
        QList<QTextLayout::FormatRange> joined;
        for (const auto& range : formats) {
            if (range.start < lastStart)
                joined.append(
                    {range.start, std::min(range.start + range.length, lastStart) - range.start, range.format});
        }
        for (const auto& range : keptFormats)
            joined.append({range.start + lastStart, range.length, range.format});
        string = string.left(lastStart) + rest;
        formats = joined;
        (void)layOut();
    }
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
    if (hit->textLength() <= 0)
        return index;
    // A point past a line's end is nearest to its last drawn glyph, not to the blank or break that ends the line.
    const QString& text = layout_->text();
    const int lineStart = hit->textStart();
    int lastDrawn = lineStart + hit->textLength() - 1;
    while (lastDrawn > lineStart && text.at(lastDrawn).isSpace())
        --lastDrawn;
    // The glyph's far edge in reading order: its right in a left-to-right run, its left in a right-to-left one.
    const double glyphStart = hit->cursorToX(lastDrawn), glyphEnd = hit->cursorToX(lastDrawn + 1);
    const bool pastDrawnEnd = glyphEnd >= glyphStart ? point.x() >= glyphEnd : point.x() <= glyphEnd;
    if (index > lastDrawn || pastDrawnEnd)
        index = lastDrawn;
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
