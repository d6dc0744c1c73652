#include "Module/FileTransfer/View/FileTransferIconImage.h"

#include "Resources/AssetImage.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <array>
#include <string_view>

namespace {

using Kind = QAbstractFileIconProvider::IconType;

struct SystemIcon {
    std::string_view name;
    const char* theme;
    Kind generic;
    const char* asset;
};

// Desktop theme names of the type identifiers and folder codes the file lists use.
constexpr std::array kSystemIcons = {
    SystemIcon{"public.folder", "folder", Kind::Folder, "icon_file_folder"},
    SystemIcon{"com.microsoft.excel.xls", "x-office-spreadsheet", Kind::File, "icon_file_excel"},
    SystemIcon{"com.microsoft.word.doc", "x-office-document", Kind::File, "icon_file_word"},
    SystemIcon{"com.microsoft.powerpoint.ppt", "x-office-presentation", Kind::File, "icon_file_ppt"},
    SystemIcon{"com.adobe.pdf", "application-pdf", Kind::File, "icon_file_pdf"},
    SystemIcon{"public.plain-text", "text-x-generic", Kind::File, "icon_file_text"},
    SystemIcon{"public.image", "image-x-generic", Kind::File, "icon_file_pic"},
    SystemIcon{"public.movie", "video-x-generic", Kind::File, "icon_file_video"},
    SystemIcon{"public.audio", "audio-x-generic", Kind::File, "icon_file_video"},
    SystemIcon{"com.apple.archive", "package-x-generic", Kind::File, "icon_file_other"},
    SystemIcon{"public.html", "text-html", Kind::File, "icon_file_other"},
    SystemIcon{"public.css", "text-css", Kind::File, "icon_file_other"},
    SystemIcon{"public.javascript", "application-javascript", Kind::File, "icon_file_other"},
    SystemIcon{"hdsk", "drive-harddisk", Kind::Drive, "icon_file_disk"},
    SystemIcon{"tDwn", "folder-download", Kind::Folder, "icon_file_download"},
    SystemIcon{"tMus", "folder-music", Kind::Folder, "icon_file_music"},
    SystemIcon{"tMov", "folder-videos", Kind::Folder, "icon_file_video"},
    SystemIcon{"tPic", "folder-pictures", Kind::Folder, "icon_file_pic_folder"},
    SystemIcon{"tDoc", "folder-documents", Kind::Folder, "icon_file_document"},
    SystemIcon{"tDsk", "user-desktop", Kind::Desktop, "icon_file_desktop"},
    SystemIcon{"docu", "text-x-generic", Kind::File, "icon_file_other"},
    SystemIcon{"exe", "application-x-executable", Kind::File, "icon_file_other"},
};

QPixmap fitted(const QIcon& icon, QSize fit) {
    return icon.isNull() ? QPixmap() : icon.pixmap(fit);
}

QPixmap fitted(const QPixmap& image, QSize fit) {
    if (image.isNull() || (image.width() <= fit.width() && image.height() <= fit.height()))
        return image;
    return image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap systemImage(const SystemIcon& known, QSize fit) {
    QPixmap image = fitted(QIcon::fromTheme(known.theme, QFileIconProvider().icon(known.generic)), fit);
    return image.isNull() ? fitted(assetImage(known.asset), fit) : image;
}

} // namespace

QPixmap fileTransferIconImage(const FileTransferIcon& icon, QSize fit) {
    using Source = FileTransferIcon::Source;
    switch (icon.source) {
    case Source::asset:
        return fitted(assetImage(QString::fromStdString(icon.name)), fit);
    case Source::filePath: {
        QPixmap image = fitted(QFileIconProvider().icon(QFileInfo(QString::fromStdString(icon.name))), fit);
        return image.isNull() ? fitted(assetImage("icon_file_other"), fit) : image;
    }
    case Source::typeIdentifier:
    case Source::hfsCode:
    case Source::fileExtension:
        for (const auto& known : kSystemIcons)
            if (known.name == icon.name)
                return systemImage(known, fit);
        return systemImage({icon.name, "text-x-generic", Kind::File, "icon_file_other"}, fit);
    }
    return {};
}

QPixmap systemFolderImage(QSize fit) {
    return fitted(QIcon::fromTheme("folder", QFileIconProvider().icon(Kind::Folder)), fit);
}
