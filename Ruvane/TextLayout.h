#pragma once

#include "Ruvane/AttributedString.h"
#include "Ruvane/Geometry.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

namespace Ruvane {

// The truncating modes cut a line as it is drawn (right-to-left and mixed runs, fallback fonts for emoji), keep the
// most of it that fits without splitting a user-perceived character, and put the ellipsis at the end of its reading
// order (tail) or between its kept start and end (middle). Truncating at the tail with room for several lines wraps,
// and the last line ends in the ellipsis.
enum class LineBreakMode { wordWrapping, charWrapping, clipping, truncatingTail, truncatingMiddle };

struct TextLayoutOptions {
    // Width of the text container; lines wrap at it (a single line for the clipping and truncating modes).
    double width = 0;
    // 0 means no limit.
    int maximumNumberOfLines = 0;
    LineBreakMode lineBreakMode = LineBreakMode::wordWrapping;
    QFont defaultFont;
    QColor defaultColor = Qt::black;
    Qt::Alignment defaultAlignment = Qt::AlignLeft;
};

// Lays out attributed text in a container of a given width, top-down from (0, 0): measures it, draws it, and
// answers which character lies under a point and where a range of characters is.
class TextLayout {
public:
    TextLayout(const AttributedString& text, const TextLayoutOptions& options);

    // The rectangle the laid-out lines use: widest line by the height of all lines. An empty text still has one
    // line of the default font.
    [[nodiscard]] Size usedSize() const { return used_; }
    [[nodiscard]] int lineCount() const { return static_cast<int>(lines_.size()); }
    // The text as laid out: a line cut at its tail ends in an ellipsis, one cut in the middle holds one.
    [[nodiscard]] QString text() const { return layout_->text(); }
    // Draws with the top-left of the container at `origin`; lines are aligned within `alignWidth` when given.
    void draw(QPainter& painter, QPointF origin) const;
    // The nearest character to a point in container coordinates.
    [[nodiscard]] int characterIndexAt(QPointF point) const;
    // The bounding rectangle of a range of characters in container coordinates.
    [[nodiscard]] QRectF boundingRect(int start, int length) const;

private:
    std::unique_ptr<QTextLayout> layout_;
    std::vector<QTextLine> lines_;
    Size used_;
    QColor defaultColor_;
};

} // namespace Ruvane
