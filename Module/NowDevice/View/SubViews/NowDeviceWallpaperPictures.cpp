#include "Module/NowDevice/View/SubViews/NowDeviceWallpaperPictures.h"

#include "Extension/ImageHelpers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <list>
#include <utility>

namespace {

struct Key {
    qint64 source;
    QSizeF size;
    qreal ratio;
    friend bool operator==(const Key&, const Key&) = default;
};

// The last few, newest first: users move among a handful of devices.
constexpr size_t kKept = 6;

std::list<std::pair<Key, NowDeviceWallpaperPictures>>& recent() {
    static std::list<std::pair<Key, NowDeviceWallpaperPictures>> entries;
    return entries;
}

// Colour controls at a saturation: each pixel moved from its luma grey towards its colour by that share.
QImage saturated(const QImage& source, double saturation) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = row[x];
            const double luma = 0.2125 * qRed(pixel) + 0.7154 * qGreen(pixel) + 0.0721 * qBlue(pixel);
            auto channel = [&](int value) {
                return std::clamp(int(std::lround(luma + (value - luma) * saturation)), 0, qAlpha(pixel));
            };
            row[x] = qRgba(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)), qAlpha(pixel));
        }
    }
    return image;
}

} // namespace

QImage NowDeviceWallpaperPictures::covering(const QImage& source, QSizeF size, qreal ratio) {
    QImage scaled = source;
    scaled.setDevicePixelRatio(ratio);
    return aspectFilled(scaled, size);
}

NowDeviceWallpaperPictures NowDeviceWallpaperPictures::withBlurs(const QImage& sharp, double stripTop,
                                                                 double stripHeight) {
    NowDeviceWallpaperPictures pictures;
    pictures.sharp = sharp;
    const QSizeF size = sharp.deviceIndependentSize();
    if (size.isEmpty())
        return pictures;
    QImage small = sharp.devicePixelRatio() == 1.0
                       ? sharp
                       : sharp.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    small.setDevicePixelRatio(1);
    pictures.blurred = ::blurred(small, true, kBlurRadius, 0);

    QImage behind(QSize(small.width(), int(std::ceil(stripHeight))), QImage::Format_ARGB32_Premultiplied);
    behind.fill(Qt::transparent);
    {
        QPainter painter(&behind);
        painter.drawImage(QPointF(0, -stripTop), small);
    }
    pictures.strip = ::blurred(saturated(behind, kStripSaturation), true, kStripBlurRadius, 0).value_or(QImage());
    return pictures;
}

const NowDeviceWallpaperPictures* NowDeviceWallpaperPictures::cached(qint64 source, QSizeF size, qreal ratio) {
    auto& entries = recent();
    const Key key{source, size, ratio};
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
    if (it == entries.end())
        return nullptr;
    entries.splice(entries.begin(), entries, it);
    return &entries.front().second;
}

void NowDeviceWallpaperPictures::remember(qint64 source, QSizeF size, qreal ratio,
                                          const NowDeviceWallpaperPictures& pictures) {
    auto& entries = recent();
    const Key key{source, size, ratio};
    entries.remove_if([&](const auto& entry) { return entry.first == key; });
    entries.emplace_front(key, pictures);
    if (entries.size() > kKept)
        entries.pop_back();
}
