#include "Module/FileTransfer/View/FileTransferIconImage.h"

#include "Resources/AssetImage.h"

#include <QIcon>
#include <QMimeDatabase>
#include <map>

namespace {

// Freedesktop icon names for the type identifiers and folder codes the rows name.
const std::map<std::string, QString>& themeNames() {
    static const std::map<std::string, QString> names = {
        {"public.folder", "folder"},
        {"public.image", "image-x-generic"},
        {"public.movie", "video-x-generic"},
        {"public.audio", "audio-x-generic"},
        {"public.plain-text", "text-x-generic"},
        {"public.html", "text-html"},
        {"public.css", "text-css"},
        {"public.javascript", "application-javascript"},
        {"com.adobe.pdf", "application-pdf"},
        {"com.apple.archive", "package-x-generic"},
        {"com.microsoft.excel.xls", "x-office-spreadsheet"},
        {"com.microsoft.word.doc", "x-office-document"},
        {"com.microsoft.powerpoint.ppt", "x-office-presentation"},
        {"public.item", "text-x-generic"},
        {"hdsk", "drive-harddisk"},
        {"tDwn", "folder-download"},
        {"tMus", "folder-music"},
        {"tMov", "folder-videos"},
        {"tPic", "folder-pictures"},
        {"tDoc", "folder-documents"},
        {"tDsk", "user-desktop"},
        {"docu", "text-x-generic"},
    };
    return names;
}

QString themeName(const FileTransferIcon& icon) {
    using Source = FileTransferIcon::Source;
    switch (icon.source) {
    case Source::asset:
        return {};
    case Source::typeIdentifier:
    case Source::hfsCode: {
        const auto found = themeNames().find(icon.name);
        return found == themeNames().end() ? QString() : found->second;
    }
    case Source::fileExtension:
        return QMimeDatabase()
            .mimeTypeForFile("file." + QString::fromStdString(icon.name), QMimeDatabase::MatchExtension)
            .iconName();
    case Source::filePath:
        return QMimeDatabase().mimeTypeForFile(QString::fromStdString(icon.name)).iconName();
    }
    return {};
}

bool looksLikeFolder(const QString& name) {
    return name.startsWith("folder") || name == "inode-directory" || name == "user-desktop" || name == "drive-harddisk";
}

} // namespace

QPixmap fileTransferIconImage(const FileTransferIcon& icon, int side) {
    if (icon.source == FileTransferIcon::Source::asset)
        return assetImage(QString::fromStdString(icon.name));
    const QString name = themeName(icon);
    if (!name.isEmpty()) {
        const QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull())
            return themed.pixmap(side, side);
    }
    return assetImage(looksLikeFolder(name) ? "icon_file_folder" : "icon_file_other");
}
