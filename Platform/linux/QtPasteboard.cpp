#include "Platform/linux/QtPasteboard.h"

#include "Platform/TiffCodec.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <cstring>

namespace {

constexpr char kUtf8Mime[] = "text/plain;charset=utf-8";
constexpr char kUtf16Mime[] = "text/plain;charset=utf-16";

// Serves image/png from a TIFF written here, converted only when someone asks for it.
class PasteboardMimeData final : public QMimeData {
public:
    QStringList formats() const override {
        QStringList list = QMimeData::formats();
        if (servesPng(list))
            list.append("image/png");
        return list;
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    // The base list only: our own formats() would ask hasFormat(), which asks formats() again.
    static bool servesPng(const QStringList& stored) {
        return stored.contains("image/tiff") && !stored.contains("image/png");
    }

    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (mimeType == "image/png" && servesPng(QMimeData::formats())) {
            const QByteArray tiff = QMimeData::data("image/tiff");
            const auto bitmap = TiffCodec::decode(std::string_view(tiff.constData(), size_t(tiff.size())));
            if (!bitmap || bitmap->pixels.empty())
                return {};
            const QImage image(reinterpret_cast<const uchar*>(bitmap->pixels.data()), int(bitmap->width),
                               int(bitmap->height), qsizetype(bitmap->bytesPerRow),
                               bitmap->hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return png;
        }
        return QMimeData::retrieveData(mimeType, type);
    }
};

std::string bytes(const QByteArray& data) {
    return std::string(data.constData(), size_t(data.size()));
}

QByteArray qbytes(const std::string& data) {
    return QByteArray(data.data(), qsizetype(data.size()));
}

std::vector<QUrl> fileUrls(const QMimeData& mime) {
    std::vector<QUrl> urls;
    if (!mime.hasFormat("text/uri-list"))
        return urls;
    for (const QUrl& url : mime.urls()) {
        if (url.isLocalFile())
            urls.push_back(url);
    }
    return urls;
}

// Image formats other than TIFF that Qt can decode, in the MIME data's order.
QStringList decodableImageFormats(const QMimeData& mime) {
    const QList<QByteArray> supported = QImageReader::supportedMimeTypes();
    QStringList formats;
    for (const QString& format : mime.formats()) {
        if (format != "image/tiff" && supported.contains(format.toLatin1()))
            formats.append(format);
    }
    return formats;
}

bool hasOtherImage(const QMimeData& mime) {
    return !mime.hasFormat("image/tiff") && (mime.hasImage() || !decodableImageFormats(mime).isEmpty());
}

// The types of the first item, in the MIME data's own order.
std::vector<std::string> firstItemTypes(const QMimeData& mime) {
    std::vector<std::string> types;
    auto add = [&](std::string_view type) {
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.emplace_back(type);
    };
    const bool otherImage = hasOtherImage(mime);
    for (const QString& format : mime.formats()) {
        if (format == "text/plain" || format == kUtf8Mime)
            add(PasteboardType::utf8PlainText);
        else if (format == kUtf16Mime)
            add(PasteboardType::utf16PlainText);
        else if (format == "text/html")
            add(PasteboardType::html);
        else if (format == "text/rtf")
            add(PasteboardType::rtf);
        else if (format == "image/tiff")
            add(PasteboardType::tiff);
        else if (format == "image/png") {
            if (otherImage)
                add(PasteboardType::tiff);
            add(PasteboardType::png);
        } else if (otherImage && format.startsWith("image/"))
            add(PasteboardType::tiff);
    }
    if (otherImage)
        add(PasteboardType::tiff);
    return types;
}

std::optional<std::string> tiffOf(QImage image) {
    if (image.isNull())
        return std::nullopt;
    const bool alpha = image.hasAlphaChannel();
    image = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    BitmapImage bitmap;
    bitmap.width = image.width();
    bitmap.height = image.height();
    bitmap.samplesPerPixel = alpha ? 4 : 3;
    bitmap.hasAlpha = alpha;
    bitmap.bytesPerRow = image.bytesPerLine();
    bitmap.pixels.assign(reinterpret_cast<const char*>(image.constBits()), size_t(image.sizeInBytes()));
    return TiffCodec::encode(bitmap);
}

// The picture as TIFF, left to the returned work: decoding and encoding a screenshot takes a good part of a
// second. Only the clipboard's bytes are taken now, and of one type: each fetch may be a round trip to the owner
// that ships a whole picture, so a picture of this program's own is taken as it is, another program's in the first
// format that gives bytes Qt can read, the next one fetched only when that one gives none.
Pasteboard::Reading tiffOfImageReading(const QMimeData& mime) {
    QByteArray encoded;
    for (const QString& format : decodableImageFormats(mime)) {
        encoded = mime.data(format);
        QBuffer buffer(&encoded);
        if (!encoded.isEmpty() && QImageReader(&buffer).canRead())
            break;
        encoded.clear();
    }
    QImage own;
    if (encoded.isEmpty() && mime.hasImage())
        own = qvariant_cast<QImage>(mime.imageData());
    return [encoded = std::move(encoded), own] {
        if (!encoded.isEmpty()) {
            QImage image = QImage::fromData(encoded);
            if (!image.isNull())
                return tiffOf(std::move(image));
        }
        return tiffOf(own);
    };
}

std::optional<std::string> firstItemData(const QMimeData& mime, std::string_view type) {
    if (type == PasteboardType::utf8PlainText) {
        if (mime.hasFormat(kUtf8Mime))
            return bytes(mime.data(kUtf8Mime));
        if (mime.hasFormat("text/plain"))
            return bytes(mime.text().toUtf8());
    } else if (type == PasteboardType::utf16PlainText) {
        if (mime.hasFormat(kUtf16Mime))
            return bytes(mime.data(kUtf16Mime));
    } else if (type == PasteboardType::html) {
        if (mime.hasFormat("text/html"))
            return bytes(mime.html().toUtf8());
    } else if (type == PasteboardType::rtf) {
        if (mime.hasFormat("text/rtf"))
            return bytes(mime.data("text/rtf"));
    } else if (type == PasteboardType::png) {
        if (mime.hasFormat("image/png"))
            return bytes(mime.data("image/png"));
    } else if (type == PasteboardType::tiff) {
        if (mime.hasFormat("image/tiff"))
            return bytes(mime.data("image/tiff"));
        if (hasOtherImage(mime))
            return tiffOfImageReading(mime)();
    }
    return std::nullopt;
}

} // namespace

QtPasteboard::QtPasteboard() : clipboard_(QGuiApplication::clipboard()), context_(std::make_unique<QObject>()) {
    // Every change counts once, this program's own writes included.
    QObject::connect(clipboard_, &QClipboard::dataChanged, context_.get(), [this] { ++changeCount_; });
}

QtPasteboard::~QtPasteboard() = default;

std::optional<std::vector<std::vector<std::string>>> QtPasteboard::itemTypes() const {
    const QMimeData* mime = clipboard_->mimeData();
    if (!mime || mime->formats().isEmpty())
        return std::nullopt;
    std::vector<std::vector<std::string>> items{firstItemTypes(*mime)};
    const auto urls = fileUrls(*mime);
    for (size_t index = 0; index < urls.size(); ++index) {
        if (index > 0)
            items.emplace_back();
        items[index].emplace_back(PasteboardType::fileUrl);
    }
    if (items.front().empty() && items.size() == 1)
        return std::nullopt;
    return items;
}

std::optional<std::string> QtPasteboard::data(std::string_view type) const {
    return itemData(0, type);
}

Pasteboard::Reading QtPasteboard::dataReading(std::string_view type) const {
    const QMimeData* mime = clipboard_->mimeData();
    if (type == PasteboardType::tiff && mime && !mime->hasFormat("image/tiff") && hasOtherImage(*mime))
        return tiffOfImageReading(*mime);
    return [bytes = data(type)] { return bytes; };
}

std::optional<std::string> QtPasteboard::itemData(size_t item, std::string_view type) const {
    const QMimeData* mime = clipboard_->mimeData();
    if (!mime)
        return std::nullopt;
    if (type == PasteboardType::fileUrl) {
        const auto urls = fileUrls(*mime);
        if (item < urls.size())
            return bytes(urls[item].toEncoded());
        return std::nullopt;
    }
    return item == 0 ? firstItemData(*mime, type) : std::nullopt;
}

void QtPasteboard::clearContents() {
    clipboard_->clear();
}

void QtPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    auto mime = std::make_unique<PasteboardMimeData>();
    QList<QUrl> urls;
    for (size_t index = 0; index < items.size(); ++index) {
        for (const auto& [type, data] : items[index].representations) {
            if (type == PasteboardType::fileUrl) {
                urls.append(QUrl::fromEncoded(qbytes(data)));
                continue;
            }
            if (index > 0)
                continue;
            if (type == PasteboardType::utf8PlainText) {
                mime->setData(kUtf8Mime, qbytes(data));
                mime->setData("text/plain", qbytes(data));
            } else if (type == PasteboardType::plainText) {
                if (!mime->hasFormat("text/plain"))
                    mime->setData("text/plain", qbytes(data));
            } else if (type == PasteboardType::utf16PlainText) {
                mime->setData(kUtf16Mime, qbytes(data));
            } else if (type == PasteboardType::html) {
                mime->setData("text/html", qbytes(data));
            } else if (type == PasteboardType::rtf) {
                mime->setData("text/rtf", qbytes(data));
            } else if (type == PasteboardType::tiff) {
                mime->setData("image/tiff", qbytes(data));
            } else if (type == PasteboardType::png) {
                mime->setData("image/png", qbytes(data));
            }
        }
    }
    if (!urls.isEmpty()) {
        mime->setUrls(urls);
        // File managers of the GNOME family paste only what this list names.
        QByteArray copied("copy");
        for (const QUrl& url : urls)
            copied += "\n" + url.toEncoded();
        mime->setData("x-special/gnome-copied-files", copied);
    }
    clipboard_->setMimeData(mime.release());
}
