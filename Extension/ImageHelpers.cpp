#include "Extension/ImageHelpers.h"

#include "Extension/ImageGeometry.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

QPixmap snapshotImage(QWidget& view) {
    if (view.width() <= 0 || view.height() <= 0) {
        return {};
    }
    return view.grab();
}

namespace {

QImage canvas(QSizeF points, qreal ratio) {
    QImage image(QSize(int(std::ceil(points.width() * ratio)), int(std::ceil(points.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

GeometrySize pointsOf(QSizeF size) {
    return {size.width(), size.height()};
}

} // namespace

QImage aspectFilled(const QImage& source, QSizeF target) {
    const QSizeF sourceSize = source.deviceIndependentSize();
    if (sourceSize.isEmpty() || target.isEmpty()) {
        return source;
    }
    const GeometryRect rect = aspectFillRect(pointsOf(sourceSize), pointsOf(target));
    QImage result = canvas(target, source.devicePixelRatio());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect.x, rect.y, rect.width, rect.height), source);
    return result;
}

QImage resizedToFit(const QImage& source, QSizeF target) {
    const QSizeF sourceSize = source.deviceIndependentSize();
    if (sourceSize.isEmpty() || target.isEmpty()) {
        return source;
    }
    const GeometryRect rect = aspectFitRect(pointsOf(sourceSize), pointsOf(target));
    QImage result = canvas(target, source.devicePixelRatio());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect.x, rect.y, rect.width, rect.height), source);
    return result;
}

QImage scaledToCover(const QImage& source, QSizeF target) {
    const QSizeF sourceSize = source.deviceIndependentSize();
    if (sourceSize.isEmpty()) {
        return source;
    }
    const GeometrySize size = coverSize(pointsOf(sourceSize), pointsOf(target));
    QImage result = canvas(QSizeF(size.width, size.height), source.devicePixelRatio());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, size.width, size.height), source);
    return result;
}

namespace {

// Three box blurs in a row approximate a Gaussian of the given standard deviation.
std::array<int, 3> boxRadii(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double m =
        (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < passes; ++i) {
        radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
    }
    return radii;
}

// One box pass along lines of a padded buffer of premultiplied channels; reads beyond a line's ends repeat its end
// values, which is what the padding was filled to mean.
void boxPass(std::vector<float>& data, int width, int height, int radius, bool horizontal) {
    if (radius <= 0) {
        return;
    }
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    const std::size_t step = horizontal ? 4 : std::size_t(width) * 4;
    std::vector<float> line(std::size_t(length) * 4);
    const float scale = 1.0f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        const std::size_t base = horizontal ? std::size_t(l) * width * 4 : std::size_t(l) * 4;
        for (int i = 0; i < length; ++i) {
            for (int c = 0; c < 4; ++c) {
                line[std::size_t(i) * 4 + c] = data[base + std::size_t(i) * step + c];
            }
        }
        for (int c = 0; c < 4; ++c) {
            auto at = [&](int i) { return line[std::size_t(std::clamp(i, 0, length - 1)) * 4 + c]; };
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                sum += at(i);
            }
            for (int i = 0; i < length; ++i) {
                data[base + std::size_t(i) * step + c] = sum * scale;
                sum += at(i + radius + 1) - at(i - radius);
            }
        }
    }
}

} // namespace

std::optional<QImage> blurred(const QImage& source, bool clamp, double radius, double inset) {
    if (source.isNull()) {
        return std::nullopt;
    }
    const qreal ratio = source.devicePixelRatio();
    const QImage input = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int inputWidth = input.width();
    const int inputHeight = input.height();
    const int insetPixels = int(std::lround(inset * ratio));
    const QRect output =
        QRect(0, 0, inputWidth, inputHeight).adjusted(insetPixels, insetPixels, -insetPixels, -insetPixels);
    if (output.width() <= 0 || output.height() <= 0) {
        return std::nullopt;
    }

    const auto radii = boxRadii(std::max(0.0, radius * ratio));
    const int pad = radii[0] + radii[1] + radii[2] + 1;
    const int width = inputWidth + 2 * pad;
    const int height = inputHeight + 2 * pad;
    std::vector<float> data(std::size_t(width) * height * 4, 0.0f);
    for (int y = 0; y < height; ++y) {
        const int sy = y - pad;
        if (!clamp && (sy < 0 || sy >= inputHeight)) {
            continue;
        }
        const auto* row = reinterpret_cast<const QRgb*>(input.constScanLine(std::clamp(sy, 0, inputHeight - 1)));
        for (int x = 0; x < width; ++x) {
            const int sx = x - pad;
            if (!clamp && (sx < 0 || sx >= inputWidth)) {
                continue;
            }
            const QRgb pixel = row[std::clamp(sx, 0, inputWidth - 1)];
            float* out = &data[(std::size_t(y) * width + x) * 4];
            out[0] = float(qAlpha(pixel));
            out[1] = float(qRed(pixel));
            out[2] = float(qGreen(pixel));
            out[3] = float(qBlue(pixel));
        }
    }
    for (const int r : radii) {
        boxPass(data, width, height, r, true);
        boxPass(data, width, height, r, false);
    }

    QImage result(output.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < output.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < output.width(); ++x) {
            const float* in = &data[(std::size_t(y + output.top() + pad) * width + (x + output.left() + pad)) * 4];
            auto channel = [](float v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
            const int alpha = channel(in[0]);
            row[x] = qRgba(std::min(channel(in[1]), alpha), std::min(channel(in[2]), alpha),
                           std::min(channel(in[3]), alpha), alpha);
        }
    }
    result.setDevicePixelRatio(ratio);
    return result;
}

QLinearGradient makeGradient(const QRectF& frame, const QList<QColor>& colors, QPointF start, QPointF end,
                             const std::vector<double>& locations) {
    auto place = [&](QPointF unit) {
        return QPointF(frame.left() + unit.x() * frame.width(), frame.top() + (1.0 - unit.y()) * frame.height());
    };
    QLinearGradient gradient(place(start), place(end));
    if (locations.empty()) {
        if (colors.size() == 1) {
            gradient.setColorAt(0, colors.front());
            gradient.setColorAt(1, colors.front());
        } else {
            for (qsizetype i = 0; i < colors.size(); ++i) {
                // Without locations the colours spread evenly, the first at 0 and the last at 1.
                gradient.setColorAt(qreal(i) / qreal(colors.size() - 1), colors[i]);
            }
        }
    } else {
        const std::size_t count = std::min(locations.size(), std::size_t(colors.size()));
        for (std::size_t i = 0; i < count; ++i) {
            gradient.setColorAt(std::clamp(locations[i], 0.0, 1.0), colors[qsizetype(i)]);
        }
    }
    return gradient;
}

std::optional<QImage> gradientImage(QSizeF frame, const QList<QColor>& colors, QPointF start, QPointF end,
                                    qreal scale) {
    const int width = int(frame.width() * scale);
    const int height = int(frame.height() * scale);
    if (width <= 0 || height <= 0 || colors.isEmpty()) {
        return std::nullopt;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const QRectF area(QPointF(0, 0), frame);
    painter.fillRect(area, makeGradient(area, colors, start, end));
    painter.end();
    return image;
}
