#include "Resources/AssetImage.h"

#include "Resources/AssetCatalog.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <QtGlobal>
#include <cmath>

QPixmap assetImage(const QString& name) {
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("velkor-asset:%1@%2").arg(name).arg(ratio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        return cached;
    }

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
