#include "Resources/AssetImage.h"

#include "Resources/AssetCatalog.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QtGlobal>
#include <atomic>
#include <cmath>

namespace {
std::atomic<int> gDraws{0};
} // namespace

QPixmap assetImage(const QString& name) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("velkor-asset:%1@%2").arg(name).arg(ratio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        return cached;
    }

    ++gDraws;
    const QString path = AssetCatalog::shared().imagePath(name);
    QSvgRenderer renderer(path);
    if (path.isEmpty() || !renderer.isValid() || renderer.defaultSize().isEmpty()) {
        qFatal("Unable to load image asset named %s.", qUtf8Printable(name));
    }
    const QSize size = renderer.defaultSize();
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

int assetImageDrawCount() {
    return gDraws;
}

namespace {

class AssetIconEngine final : public QIconEngine {
public:
    explicit AssetIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        QSvgRenderer renderer(path_);
        renderer.render(painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QImage image(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            paint(&painter, image.rect(), mode, state);
            if (mode == QIcon::Disabled) {
                painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
                painter.fillRect(image.rect(), QColor(0, 0, 0, 100));
            }
        }
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new AssetIconEngine(path_); }

private:
    QString path_;
};

} // namespace

QIcon assetIcon(const QString& name) {
    const QString path = AssetCatalog::shared().imagePath(name);
    if (path.isEmpty() || !QSvgRenderer(path).isValid())
        qFatal("Unable to load image asset named %s.", qUtf8Printable(name));
    return QIcon(new AssetIconEngine(path));
}
