#pragma once

#include <QImage>
#include <QSizeF>
#include <optional>

// The desktop card's pictures for one wallpaper: the wallpaper covering the card's picture, its blurred copy, and
// the part behind the bottom strip desaturated and blurred. The blurs are made at one pixel a point: they are soft
// enough that the screen's scale adds nothing but time.
struct NowDeviceWallpaperPictures {
    static constexpr double kBlurRadius = 8;
    static constexpr double kStripSaturation = 0.5;
    static constexpr double kStripBlurRadius = 20;

    QImage sharp;
    // None when blurring failed.
    std::optional<QImage> blurred;
    // The strip's picture, as wide as the wallpaper; null when blurring failed.
    QImage strip;

    // The source taken at `ratio` pixels a point, redrawn to cover `size`. Cheap enough for the main queue.
    [[nodiscard]] static QImage covering(const QImage& source, QSizeF size, qreal ratio);
    // The blurs of such a picture, for a strip of `stripHeight` whose top lies `stripTop` below the picture's top.
    // Slow: run it on a worker. Any thread.
    [[nodiscard]] static NowDeviceWallpaperPictures withBlurs(const QImage& sharp, double stripTop, double stripHeight);

    // What was made for a source at a size and ratio lately. Main thread.
    [[nodiscard]] static const NowDeviceWallpaperPictures* cached(qint64 source, QSizeF size, qreal ratio);
    static void remember(qint64 source, QSizeF size, qreal ratio, const NowDeviceWallpaperPictures& pictures);
};
