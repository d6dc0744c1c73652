#include "Ruvane/LayerEffect.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <vector>

namespace Ruvane {

namespace {

// Three box passes each way approximate a Gaussian; only alpha matters since the shadow has one colour.
void boxBlurAlpha(QImage& image, int radius) {
    if (radius <= 0)
        return;
    const int w = image.width(), h = image.height();
    std::vector<int> alpha(static_cast<size_t>(w) * h), tmp(alpha.size());
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[static_cast<size_t>(y) * w + x] = qAlpha(line[x]);
    }
    const int r = std::max(1, radius / 3);
    auto pass = [&](std::vector<int>& src, std::vector<int>& dst, bool horizontal) {
        const int outer = horizontal ? h : w, inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto at = [&](int i) -> int& {
                const int c = std::clamp(i, 0, inner - 1);
                return horizontal ? src[static_cast<size_t>(o) * w + c] : src[static_cast<size_t>(c) * w + o];
            };
            int sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += (i < 0 || i >= inner) ? 0 : at(i);
            for (int i = 0; i < inner; ++i) {
                auto& out = horizontal ? dst[static_cast<size_t>(o) * w + i] : dst[static_cast<size_t>(i) * w + o];
                out = sum / (2 * r + 1);
                const int add = i + r + 1, drop = i - r;
                sum += (add < inner ? at(add) : 0) - (drop >= 0 ? at(drop) : 0);
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(alpha, tmp, true);
        pass(tmp, alpha, false);
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = alpha[static_cast<size_t>(y) * w + x];
            line[x] = qRgba(0, 0, 0, a);
        }
    }
}

} // namespace

LayerEffect::LayerEffect(QObject* parent) : QGraphicsEffect(parent) {}

void LayerEffect::changed() {
    updateBoundingRect();
    update();
}

void LayerEffect::setOpacity(double value) {
    opacity_ = std::clamp(value, 0.0, 1.0);
    changed();
}

void LayerEffect::setScale(double value) {
    scale_ = value;
    changed();
}

void LayerEffect::setFrameScale(double value) {
    frameScale_ = value;
    changed();
}

void LayerEffect::setPresentationOpacity(std::optional<double> value) {
    presentationOpacity_ = value;
    changed();
}

void LayerEffect::setPresentationScale(std::optional<double> value) {
    presentationScale_ = value;
    changed();
}

void LayerEffect::setShadow(std::optional<Shadow> shadow) {
    shadow_ = std::move(shadow);
    changed();
}

QRectF LayerEffect::boundingRectFor(const QRectF& rect) const {
    QRectF result = rect;
    const double s = presentedScale();
    if (s > 1) {
        const QPointF c = rect.center();
        result =
            QRectF(c.x() - rect.width() * s / 2, c.y() - rect.height() * s / 2, rect.width() * s, rect.height() * s);
    }
    if (shadow_) {
        const double reach = shadow_->blurRadius;
        QRectF shade = result.translated(shadow_->offset.x(), -shadow_->offset.y());
        shade.adjust(-reach, -reach, reach, reach);
        result = result.united(shade);
    }
    return result;
}

void LayerEffect::draw(QPainter* painter) {
    const double opacity = presentedOpacity();
    const double scale = presentedScale();
    if (opacity <= 0 || scale <= 0)
        return;
    if (opacity >= 1 && scale == 1 && !shadow_) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull())
        return;
    const double dpr = source.devicePixelRatio();
    const QRectF target(offset, QSizeF(source.width() / dpr, source.height() / dpr));

    painter->save();
    painter->setOpacity(painter->opacity() * opacity);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (scale != 1) {
        const QPointF c = target.center();
        painter->translate(c);
        painter->scale(scale, scale);
        painter->translate(-c);
    }
    if (shadow_ && shadow_->color.alpha() > 0) {
        // The shade is made in device pixels: the source drawn at its own ratio would land at a fraction of its
        // size and show as a small copy in the corner.
        const int pad = static_cast<int>(std::ceil(shadow_->blurRadius * dpr));
        QImage shade(source.width() + 2 * pad, source.height() + 2 * pad, QImage::Format_ARGB32);
        shade.fill(Qt::transparent);
        {
            QPixmap pixels = source;
            pixels.setDevicePixelRatio(1);
            QPainter p(&shade);
            p.drawPixmap(pad, pad, pixels);
        }
        // A blur under two device pixels would round to none and leave a hard copy of the shape, hidden under
        // the view where the offset is less than a pixel: it spreads at least one pixel.
        const int spread = static_cast<int>(shadow_->blurRadius * dpr / 2);
        boxBlurAlpha(shade, shadow_->blurRadius > 0 ? std::max(1, spread) : 0);
        QImage tinted(shade.size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(Qt::transparent);
        {
            QPainter p(&tinted);
            p.drawImage(0, 0, shade);
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(tinted.rect(), shadow_->color);
        }
        tinted.setDevicePixelRatio(dpr);
        const QPointF shadowOrigin =
            target.topLeft() + QPointF(shadow_->offset.x(), -shadow_->offset.y()) - QPointF(pad / dpr, pad / dpr);
        painter->drawImage(shadowOrigin, tinted);
    }
    painter->drawPixmap(target.topLeft(), source);
    painter->restore();
}

} // namespace Ruvane
