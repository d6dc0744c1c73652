#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

class QWidget;

// A picture of what the view shows now; a null pixmap when the view has no area.
[[nodiscard]] QPixmap snapshotImage(QWidget& view);

// The source scaled to fill the target size (in points) and centred; the overflow is cropped. An empty source is
// returned as it is.
[[nodiscard]] QImage aspectFilled(const QImage& source, QSizeF target);

// The whole source redrawn on a canvas of the target size (in points), scaled to fit keeping its proportions and
// centred; the rest of the canvas is transparent. An empty source or target gives the source as it is.
[[nodiscard]] QImage resizedToFit(const QImage& source, QSizeF target);

// The whole source scaled just enough to cover the target, keeping its proportions; not cropped.
[[nodiscard]] QImage scaledToCover(const QImage& source, QSizeF target);

// A Gaussian blur of the given radius (points). With clamp, the edge pixels extend outwards, so the edges do not
// fade; without it the outside is transparent. The result is the source's area inset by `inset` on every side;
// nothing when that leaves no area.
[[nodiscard]] std::optional<QImage> blurred(const QImage& source, bool clamp, double radius, double inset);

// A linear gradient over a frame. Start and end are in the frame's unit square with y running upwards (0 at the
// bottom edge), as the views' layouts give them; locations default to 0 and 1.
[[nodiscard]] QLinearGradient makeGradient(const QRectF& frame, const QList<QColor>& colors, QPointF start, QPointF end,
                                           const std::vector<double>& locations = {});

// An image of such a gradient of the frame's size at the given pixel scale; nothing when the bitmap would be empty.
[[nodiscard]] std::optional<QImage> gradientImage(QSizeF frame, const QList<QColor>& colors, QPointF start, QPointF end,
                                                  qreal scale = 1.0);
