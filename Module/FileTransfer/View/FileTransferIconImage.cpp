#include "Module/FileTransfer/View/FileTransferIconImage.h"

#include "Resources/AssetCatalog.h"
#include "Resources/AssetImage.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPixmapCache>

namespace {

QIcon providerIcon(QAbstractFileIconProvider::IconType type) {
    static const QFileIconProvider provider;
    return provider.icon(type);
}

QIcon typeIcon(const FileTransferIcon& icon) {
    using Source = FileTransferIcon::Source;
    const QString name = QString::fromStdString(icon.name);
    switch (icon.source) {
    case Source::filePath: {
        static const QFileIconProvider provider;
        return provider.icon(QFileInfo(name));
    }
    case Source::fileExtension: {
        static const QMimeDatabase database;
        const QMimeType mime = database.mimeTypeForFile("file." + name, QMimeDatabase::MatchExtension);
        QIcon themed = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
        return themed.isNull() ? providerIcon(QAbstractFileIconProvider::File) : themed;
    }
    case Source::hfsCode:
        return providerIcon(name == "hdsk"   ? QAbstractFileIconProvider::Drive
                            : name == "docu" ? QAbstractFileIconProvider::File
                                             : QAbstractFileIconProvider::Folder);
    case Source::typeIdentifier:
        return providerIcon(name == "public.folder" ? QAbstractFileIconProvider::Folder
                                                    : QAbstractFileIconProvider::File);
    case Source::asset:
        break;
    }
    return {};
}

} // namespace

QPixmap fileTransferIconImage(const FileTransferIcon& icon, int size) {
    if (icon.source == FileTransferIcon::Source::asset) {
        const QString name = QString::fromStdString(icon.name);
        // An unknown name is the peer's word, not a missing resource.
        return AssetCatalog::shared().imagePath(name).isEmpty() ? QPixmap() : assetImage(name);
    }
    const QString key =
        QString("ft-icon:%1:%2:%3").arg(int(icon.source)).arg(size).arg(QString::fromStdString(icon.name));
    QPixmap cached;
    if (icon.source != FileTransferIcon::Source::filePath && QPixmapCache::find(key, &cached))
        return cached;
    const QPixmap image = typeIcon(icon).pixmap(size, size);
    if (icon.source != FileTransferIcon::Source::filePath)
        QPixmapCache::insert(key, image);
    return image;
}
