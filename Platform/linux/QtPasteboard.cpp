#include "Platform/linux/QtPasteboard.h"

#include "Platform/DispatchQueue.h"
#include "Platform/TiffCodec.h"
#include "Platform/linux/X11SelectionReader.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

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

std::vector<QUrl> mimeFileUrls(const QMimeData& mime) {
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

// Qt refuses to decode a picture whose pixels would pass its allocation limit; the header alone tells its size.
bool tooLargeToRead(const QByteArray& encoded) {
    QByteArray copy = encoded;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return size.isValid() && limit > 0 && qint64(size.width()) * size.height() * 4 > limit;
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
    return [encoded = std::move(encoded), own]() -> Pasteboard::Read {
        if (!encoded.isEmpty()) {
            QImage image = QImage::fromData(encoded);
            if (!image.isNull())
                return {tiffOf(std::move(image))};
            if (tooLargeToRead(encoded))
                return {std::nullopt, true};
        }
        return {tiffOf(own)};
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
            return tiffOfImageReading(mime)().bytes;
    }
    return std::nullopt;
}

// The item list: the first item's own types, then one item per file URL (the first URL on the first item).
Pasteboard::ItemTypes itemsOf(std::vector<std::string> first, size_t urlCount) {
    auto items = std::make_shared<std::vector<std::vector<std::string>>>();
    items->reserve(std::max<size_t>(urlCount, 1));
    items->push_back(std::move(first));
    for (size_t index = 0; index < urlCount; ++index) {
        if (index > 0)
            items->emplace_back();
        (*items)[index].emplace_back(PasteboardType::fileUrl);
    }
    if (items->front().empty() && items->size() == 1)
        return nullptr;
    return items;
}

// ---- Another program's copy on X11, read off the main thread.

bool holds(const std::vector<std::string>& targets, std::string_view name) {
    return std::find(targets.begin(), targets.end(), name) != targets.end();
}

// Image targets other than TIFF that Qt can decode, in the owner's order.
std::vector<std::string> decodableTargets(const std::vector<std::string>& targets, const QList<QByteArray>& decodable) {
    std::vector<std::string> found;
    for (const auto& target : targets) {
        if (target != "image/tiff" && decodable.contains(QByteArray::fromStdString(target)))
            found.push_back(target);
    }
    return found;
}

// The owner's targets as the types of the first item, as firstItemTypes() lists Qt's formats.
std::vector<std::string> targetTypes(const std::vector<std::string>& targets, const QList<QByteArray>& decodable) {
    std::vector<std::string> types;
    auto add = [&](std::string_view type) {
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.emplace_back(type);
    };
    const bool otherImage = !holds(targets, "image/tiff") && !decodableTargets(targets, decodable).empty();
    for (const auto& target : targets) {
        if (target == "UTF8_STRING" || target == "STRING" || target == "TEXT" || target == "text/plain" ||
            target == kUtf8Mime)
            add(PasteboardType::utf8PlainText);
        else if (target == kUtf16Mime)
            add(PasteboardType::utf16PlainText);
        else if (target == "text/html")
            add(PasteboardType::html);
        else if (target == "text/rtf")
            add(PasteboardType::rtf);
        else if (target == "image/tiff")
            add(PasteboardType::tiff);
        else if (target == "image/png") {
            if (otherImage)
                add(PasteboardType::tiff);
            add(PasteboardType::png);
        } else if (otherImage && target.rfind("image/", 0) == 0)
            add(PasteboardType::tiff);
    }
    if (otherImage)
        add(PasteboardType::tiff);
    return types;
}

// The local files of a text/uri-list, parsed once: comments and blank lines skipped.
std::shared_ptr<std::vector<std::string>> localFileUrls(const std::string& list) {
    auto urls = std::make_shared<std::vector<std::string>>();
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        std::string_view line(list.data() + start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const QUrl url = QUrl::fromEncoded(QByteArray(line.data(), qsizetype(line.size())));
        if (url.isLocalFile())
            urls->push_back(bytes(url.toEncoded()));
    }
    return urls;
}

std::optional<std::string> readForeignData(X11SelectionReader& reader, const std::vector<std::string>& targets,
                                           const QList<QByteArray>& decodable, std::string_view type,
                                           const X11SelectionReader::Cancelled& cancelled, bool& tooLarge) {
    // The first target of the owner's that serves the type, read once: an owner that gave up on one is not asked
    // again for another.
    auto readFirst =
        [&](std::initializer_list<std::string_view> names) -> std::optional<std::pair<std::string, std::string>> {
        for (std::string_view name : names) {
            if (!holds(targets, name))
                continue;
            auto value = reader.read(name, cancelled);
            if (!value)
                return std::nullopt;
            return std::make_pair(std::string(name), std::move(*value));
        }
        return std::nullopt;
    };
    if (type == PasteboardType::utf8PlainText) {
        auto text = readFirst({kUtf8Mime, "UTF8_STRING", "text/plain", "STRING", "TEXT"});
        if (!text)
            return std::nullopt;
        if (text->first == "STRING")
            return bytes(QString::fromLatin1(QByteArray::fromStdString(text->second)).toUtf8());
        return std::move(text->second);
    }
    if (type == PasteboardType::utf16PlainText) {
        auto text = readFirst({kUtf16Mime});
        return text ? std::optional<std::string>(std::move(text->second)) : std::nullopt;
    }
    if (type == PasteboardType::html) {
        auto html = readFirst({"text/html"});
        if (!html)
            return std::nullopt;
        // Browsers send HTML as UTF-16 behind a byte-order mark.
        const std::string& raw = html->second;
        if (raw.size() >= 2 && ((raw[0] == '\xFF' && raw[1] == '\xFE') || (raw[0] == '\xFE' && raw[1] == '\xFF'))) {
            const QByteArray encoded = QByteArray::fromStdString(raw);
            return bytes(QString::fromUtf16(reinterpret_cast<const char16_t*>(encoded.constData()), encoded.size() / 2)
                             .toUtf8());
        }
        return std::move(html->second);
    }
    if (type == PasteboardType::rtf || type == PasteboardType::png) {
        auto value = readFirst({type == PasteboardType::rtf ? "text/rtf" : "image/png"});
        return value ? std::optional<std::string>(std::move(value->second)) : std::nullopt;
    }
    if (type == PasteboardType::tiff) {
        if (holds(targets, "image/tiff")) {
            auto value = reader.read("image/tiff", cancelled);
            return value;
        }
        // Another picture: the first format that gives bytes Qt can read, re-encoded as TIFF.
        for (const auto& format : decodableTargets(targets, decodable)) {
            auto encoded = reader.read(format, cancelled);
            if (!encoded && cancelled())
                return std::nullopt;
            if (!encoded || encoded->empty())
                continue;
            const QByteArray picture = QByteArray::fromStdString(*encoded);
            QImage image = QImage::fromData(picture);
            if (!image.isNull())
                return tiffOf(std::move(image));
            tooLarge = tooLarge || tooLargeToRead(picture);
        }
    }
    return std::nullopt;
}

} // namespace

struct QtPasteboard::Contents {
    int64_t changeCount = -1;
    Pasteboard::ItemTypes types;
    Pasteboard::FileUrls fileUrls = std::make_shared<const std::vector<std::string>>();
    // Another program's copy on X11: its owner's targets, which its data is read in.
    bool foreign = false;
    std::vector<std::string> targets;
};

// Main thread only; work on other threads holds it weakly.
struct QtPasteboard::State {
    int64_t changeCount = 0;
    std::optional<Contents> contents;
};

namespace {

// The types and file URLs of another program's copy; nothing for either when its owner gave up or was overtaken.
QtPasteboard::Contents readForeign(X11SelectionReader& reader, const QList<QByteArray>& decodable,
                                   const X11SelectionReader::Cancelled& cancelled) {
    QtPasteboard::Contents contents;
    contents.foreign = true;
    auto targets = reader.targets(cancelled);
    if (!targets)
        return contents;
    contents.targets = std::move(*targets);
    if (holds(contents.targets, "text/uri-list")) {
        if (const auto list = reader.read("text/uri-list", cancelled))
            contents.fileUrls = localFileUrls(*list);
    }
    contents.types = itemsOf(targetTypes(contents.targets, decodable), contents.fileUrls->size());
    return contents;
}

} // namespace

struct QtPasteboard::X11 {
    std::shared_ptr<X11SelectionReader> reader;
    // Moves with every change: reads of an earlier one end with nothing.
    std::shared_ptr<std::atomic<uint64_t>> generation = std::make_shared<std::atomic<uint64_t>>(0);
    // Asking the toolkit loads every image plugin: done once, by the first read that needs it, off the main thread.
    struct Decodable {
        std::once_flag once;
        QList<QByteArray> types;
        const QList<QByteArray>& get() {
            std::call_once(once, [this] { types = QImageReader::supportedMimeTypes(); });
            return types;
        }
    };
    std::shared_ptr<Decodable> decodable = std::make_shared<Decodable>();
    // The types and URLs of each change, one read at a time; a read still waiting on its owner stays behind when
    // the pasteboard goes.
    DispatchQueue queue{"velkor.pasteboard.x11", DispatchQueue::Attributes::serial, DispatchQueue::Ending::leave};

    [[nodiscard]] X11SelectionReader::Cancelled cancelledAfter(uint64_t current) const {
        return [generation = generation, current] { return generation->load() != current; };
    }
};

QtPasteboard::QtPasteboard()
    : clipboard_(QGuiApplication::clipboard()), context_(std::make_unique<QObject>()),
      state_(std::make_shared<State>()) {
    if (QGuiApplication::platformName() == "xcb") {
        x11_ = std::make_unique<X11>();
        auto* native = qApp->nativeInterface<QNativeInterface::QX11Application>();
        x11_->reader =
            std::make_shared<X11SelectionReader>(X11SelectionReader::displayName(native ? native->display() : nullptr));
        // What another program holds now is read too, but it is no change.
        if (!clipboard_->ownsClipboard())
            readForeignChange(false);
    }
    // Every change counts once, this program's own writes included.
    QObject::connect(clipboard_, &QClipboard::dataChanged, context_.get(), [this] { changed(); });
}

QtPasteboard::~QtPasteboard() {
    if (x11_)
        ++*x11_->generation;
}

int64_t QtPasteboard::changeCount() const {
    return state_->changeCount;
}

void QtPasteboard::changed() {
    if (!x11_ || writing_ || clipboard_->ownsClipboard()) {
        if (x11_)
            ++*x11_->generation;
        ++state_->changeCount;
        return;
    }
    readForeignChange(true);
}

void QtPasteboard::readForeignChange(bool counts) {
    const uint64_t current = ++*x11_->generation;
    x11_->queue.async([weak = std::weak_ptr<State>(state_), reader = x11_->reader, decodable = x11_->decodable,
                       cancelled = x11_->cancelledAfter(current), counts] {
        // A newer change came before this one was read: only that one is.
        if (cancelled())
            return;
        auto contents = readForeign(*reader, decodable->get(), cancelled);
        if (cancelled())
            return;
        DispatchQueue::main().async([weak, cancelled, counts, contents = std::move(contents)]() mutable {
            auto state = weak.lock();
            if (!state || cancelled())
                return;
            if (counts)
                ++state->changeCount;
            contents.changeCount = state->changeCount;
            std::optional<Contents> old = std::move(contents);
            state->contents.swap(old);
            // The change before may have listed 100,000 files: they are let go off the main thread.
            if (old)
                DispatchQueue::global().async([old = std::move(old)] {});
        });
    });
}

bool QtPasteboard::readsForeign() const {
    return x11_ && !clipboard_->ownsClipboard();
}

const QtPasteboard::Contents& QtPasteboard::contents() const {
    State& state = *state_;
    if (state.contents && state.contents->changeCount == state.changeCount)
        return *state.contents;
    Contents contents;
    contents.changeCount = state.changeCount;
    // Another program's copy whose types are still on their way holds nothing yet.
    if (!readsForeign()) {
        if (const QMimeData* mime = clipboard_->mimeData(); mime && !mime->formats().isEmpty()) {
            auto urls = std::make_shared<std::vector<std::string>>();
            for (const QUrl& url : mimeFileUrls(*mime))
                urls->push_back(bytes(url.toEncoded()));
            contents.types = itemsOf(firstItemTypes(*mime), urls->size());
            contents.fileUrls = std::move(urls);
        }
    }
    state.contents = std::move(contents);
    return *state.contents;
}

Pasteboard::ItemTypes QtPasteboard::itemTypes() const {
    return contents().types;
}

std::optional<std::string> QtPasteboard::data(std::string_view type) const {
    if (readsForeign())
        return dataReading(type)().bytes;
    const QMimeData* mime = clipboard_->mimeData();
    return mime ? firstItemData(*mime, type) : std::nullopt;
}

Pasteboard::Reading QtPasteboard::dataReading(std::string_view type) const {
    if (readsForeign()) {
        const Contents& held = contents();
        if (!held.foreign)
            return [] { return Read{}; };
        return [reader = x11_->reader, targets = held.targets, decodable = x11_->decodable, type = std::string(type),
                cancelled = x11_->cancelledAfter(x11_->generation->load())] {
            Read read;
            read.bytes = readForeignData(*reader, targets, decodable->get(), type, cancelled, read.tooLarge);
            if (read.bytes)
                read.tooLarge = false;
            return read;
        };
    }
    const QMimeData* mime = clipboard_->mimeData();
    if (type == PasteboardType::tiff && mime && !mime->hasFormat("image/tiff") && hasOtherImage(*mime))
        return tiffOfImageReading(*mime);
    return [bytes = data(type)] { return Read{bytes}; };
}

std::optional<std::string> QtPasteboard::itemData(size_t item, std::string_view type) const {
    if (type == PasteboardType::fileUrl) {
        const auto& urls = *contents().fileUrls;
        return item < urls.size() ? std::optional<std::string>(urls[item]) : std::nullopt;
    }
    return item == 0 ? data(type) : std::nullopt;
}

Pasteboard::FileUrls QtPasteboard::fileUrls() const {
    return contents().fileUrls;
}

void QtPasteboard::clearContents() {
    writing_ = true;
    clipboard_->clear();
    writing_ = false;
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
    writing_ = true;
    clipboard_->setMimeData(mime.release());
    writing_ = false;
}
