#include "Module/FileTransfer/View/FileTransferIconImage.h"

#include "Resources/AssetCatalog.h"
#include "Resources/AssetImage.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QPixmapCache>
#include <QStandardPaths>

namespace {

// The icon theme the set-up installs. A desktop that names no theme (a bare X server, the offscreen platform) leaves
// at most "hicolor", which has no file-type icons at all; a theme the desktop does name is kept.
constexpr char kInstalledIconTheme[] = "Adwaita";

void useInstalledThemeWhereTheDesktopHasNone() {
    static const bool done = [] {
        // Platforms without a desktop of their own (offscreen) search no system folder for themes.
        QStringList searched = QIcon::themeSearchPaths();
        for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = QDir(data).filePath("icons");
            if (!searched.contains(icons) && QFileInfo(icons).isDir())
                searched.append(icons);
        }
        if (searched != QIcon::themeSearchPaths())
            QIcon::setThemeSearchPaths(searched);
        const QString named = QIcon::themeName();
        if (named.isEmpty() || named == "hicolor")
            QIcon::setThemeName(kInstalledIconTheme);
        return true;
    }();
    (void)done;
}

QIcon providerIcon(QAbstractFileIconProvider::IconType type) {
    static const QFileIconProvider provider;
    return provider.icon(type);
}

// The current theme's icon of that name; null when the theme has none.
QIcon themeIcon(const QString& name) {
    return !name.isEmpty() && QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
}

// The theme's icon of a MIME type, its generic icon when the theme has no own one; null when neither exists.
QIcon mimeIcon(const QMimeType& mime) {
    if (!mime.isValid())
        return {};
    const QIcon own = themeIcon(mime.iconName());
    return own.isNull() ? themeIcon(mime.genericIconName()) : own;
}

// A theme icon by its freedesktop name, else the given fallback.
QIcon themed(const char* name, const QIcon& fallback) {
    const QIcon icon = themeIcon(QString::fromLatin1(name));
    return icon.isNull() ? fallback : icon;
}

// What the desktop shows for each type identifier: the icon of a MIME type that stands for it, else a generic
// icon of its kind (several identifiers name a whole kind of file, not one format).
struct TypeIdentifierIcon {
    const char* identifier;
    const char* mimeType;
    const char* genericIcon;
};

constexpr TypeIdentifierIcon kTypeIdentifierIcons[] = {
    {"com.microsoft.excel.xls", "application/vnd.ms-excel", "x-office-spreadsheet"},
    {"com.microsoft.word.doc", "application/msword", "x-office-document"},
    {"com.microsoft.powerpoint.ppt", "application/vnd.ms-powerpoint", "x-office-presentation"},
    {"com.adobe.pdf", "application/pdf", "x-office-document"},
    {"public.plain-text", "text/plain", "text-x-generic"},
    {"public.image", nullptr, "image-x-generic"},
    {"public.movie", nullptr, "video-x-generic"},
    {"public.audio", nullptr, "audio-x-generic"},
    {"com.apple.archive", "application/zip", "package-x-generic"},
    {"public.html", "text/html", "text-html"},
    {"public.css", "text/css", "text-x-generic"},
    {"public.javascript", "application/javascript", "text-x-script"},
};

// The places and items of the four-character codes, by their freedesktop names.
struct HfsCodeIcon {
    const char* code;
    const char* icon;
};

constexpr HfsCodeIcon kHfsCodeIcons[] = {
    {"hdsk", "drive-harddisk"},  {"tDwn", "folder-download"},  {"tMus", "folder-music"}, {"tMov", "folder-videos"},
    {"tPic", "folder-pictures"}, {"tDoc", "folder-documents"}, {"tDsk", "user-desktop"},
};

QIcon typeIdentifierIcon(const QString& identifier) {
    const QIcon item = providerIcon(QAbstractFileIconProvider::File);
    if (identifier == "public.folder")
        return providerIcon(QAbstractFileIconProvider::Folder);
    for (const auto& row : kTypeIdentifierIcons) {
        if (identifier != QLatin1String(row.identifier))
            continue;
        static const QMimeDatabase database;
        const QIcon own = row.mimeType ? mimeIcon(database.mimeTypeForName(row.mimeType)) : QIcon();
        return own.isNull() ? themed(row.genericIcon, item) : own;
    }
    // "public.item" and anything unknown: the generic item.
    return item;
}

QIcon hfsCodeIcon(const QString& code) {
    for (const auto& row : kHfsCodeIcons)
        if (code == QLatin1String(row.code))
            return themed(row.icon, providerIcon(code == "hdsk" ? QAbstractFileIconProvider::Drive
                                                                : QAbstractFileIconProvider::Folder));
    // 'docu', the generic document.
    return providerIcon(QAbstractFileIconProvider::File);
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
        const QIcon own = mimeIcon(database.mimeTypeForFile("file." + name, QMimeDatabase::MatchExtension));
        return own.isNull() ? providerIcon(QAbstractFileIconProvider::File) : own;
    }
    case Source::hfsCode:
        return hfsCodeIcon(name);
    case Source::typeIdentifier:
        return typeIdentifierIcon(name);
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
    useInstalledThemeWhereTheDesktopHasNone();
    const QPixmap image = typeIcon(icon).pixmap(size, size);
    if (icon.source != FileTransferIcon::Source::filePath)
        QPixmapCache::insert(key, image);
    return image;
}
