#include "Platform/TiffCodec.h"
#include "Platform/linux/QtPasteboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <functional>
#include <gmock/gmock.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;
namespace Type = PasteboardType;

BitmapImage smallPicture(bool alpha) {
    BitmapImage image;
    image.width = 3;
    image.height = 2;
    image.samplesPerPixel = alpha ? 4 : 3;
    image.hasAlpha = alpha;
    image.bytesPerRow = image.width * image.samplesPerPixel;
    for (int i = 0; i < image.bytesPerRow * image.height; ++i)
        image.pixels += char(40 * i + 7);
    return image;
}

class QtPasteboardTest : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    static PasteboardItem item(std::vector<std::pair<std::string_view, std::string>> representations) {
        PasteboardItem item;
        for (auto& [type, data] : representations)
            item.representations.emplace_back(std::string(type), std::move(data));
        return item;
    }
    QtPasteboard pasteboard;
};

TEST_F(QtPasteboardTest, EveryChangeCountsOnceOursIncluded) {
    const int64_t start = pasteboard.changeCount();
    pasteboard.writeItems({item({{Type::utf8PlainText, "a"}, {Type::html, "<b>a</b>"}})});
    EXPECT_EQ(pasteboard.changeCount(), start + 1);
    QGuiApplication::clipboard()->setText("someone else");
    EXPECT_EQ(pasteboard.changeCount(), start + 2);
    pasteboard.clearContents();
    EXPECT_EQ(pasteboard.changeCount(), start + 3);
    EXPECT_EQ(pasteboard.itemTypes(), nullptr);
}

TEST_F(QtPasteboardTest, TypesBecomeMimeTypesAndBack) {
    pasteboard.writeItems({item({{Type::utf8PlainText, "h\xC3\xA9"},
                                 {Type::utf16PlainText, std::string("h\0", 2)},
                                 {Type::html, "<i>h</i>"},
                                 {Type::rtf, "{\\rtf1}"}})});
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data("text/plain;charset=utf-8"), QByteArray("h\xC3\xA9"));
    EXPECT_EQ(mime->text(), QString::fromUtf8("h\xC3\xA9"));
    EXPECT_EQ(mime->data("text/plain;charset=utf-16"), QByteArray("h\0", 2));
    EXPECT_EQ(mime->data("text/html"), QByteArray("<i>h</i>"));
    EXPECT_EQ(mime->data("text/rtf"), QByteArray("{\\rtf1}"));

    ASSERT_TRUE(pasteboard.itemTypes());
    EXPECT_THAT(pasteboard.itemTypes()->front(),
                ::testing::UnorderedElementsAre(std::string(Type::utf8PlainText), std::string(Type::utf16PlainText),
                                                std::string(Type::html), std::string(Type::rtf)));
    EXPECT_EQ(pasteboard.string(), "h\xC3\xA9");
    EXPECT_EQ(pasteboard.data(Type::utf16PlainText), std::string("h\0", 2));

    // Plain text/plain of another program reads as UTF-8 text; plain-text written alone becomes text/plain.
    auto* other = new QMimeData;
    other->setData("text/plain", "plain");
    QGuiApplication::clipboard()->setMimeData(other);
    EXPECT_THAT(*pasteboard.itemTypes(), ElementsAre(ElementsAre(std::string(Type::utf8PlainText))));
    EXPECT_EQ(pasteboard.string(), "plain");
    pasteboard.writeItems({item({{Type::plainText, "cp"}})});
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), "cp");
}

TEST_F(QtPasteboardTest, AWrittenTiffAlsoServesPng) {
    const auto tiff = TiffCodec::encode(smallPicture(true));
    pasteboard.writeItems({item({{Type::tiff, *tiff}})});
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(mime->hasFormat("image/png"));
    QImage png;
    ASSERT_TRUE(png.loadFromData(mime->data("image/png"), "PNG"));
    png = png.convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(png.width(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(png.constBits()), 12), smallPicture(true).pixels.substr(0, 12));
    EXPECT_EQ(pasteboard.data(Type::tiff), *tiff);
}

TEST_F(QtPasteboardTest, AnyOtherImageIsListedAndReadAsTiff) {
    for (bool alpha : {false, true}) {
        const BitmapImage source = smallPicture(alpha);
        const QImage image(reinterpret_cast<const uchar*>(source.pixels.data()), 3, 2, qsizetype(source.bytesPerRow),
                           alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        auto* mime = new QMimeData;
        mime->setData("image/png", png);
        QGuiApplication::clipboard()->setMimeData(mime);

        ASSERT_TRUE(pasteboard.itemTypes());
        EXPECT_THAT(pasteboard.itemTypes()->front(), ElementsAre(std::string(Type::tiff), std::string(Type::png)));
        const auto tiff = pasteboard.data(Type::tiff);
        ASSERT_TRUE(tiff);
        const auto decoded = TiffCodec::decode(*tiff);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->hasAlpha, alpha);
        EXPECT_EQ(decoded->bitsPerSample, 8);
        EXPECT_EQ(decoded->pixels, source.pixels) << alpha;
    }
}

// Each fetch of another program's picture may be a round trip that ships the whole picture: the types are fetched
// in order until one gives bytes that read as a picture, and none after it.
TEST_F(QtPasteboardTest, APictureIsFetchedInItsFirstReadableTypeOnly) {
    struct FetchLog final : QMimeData {
        mutable QStringList fetched;
        QVariant retrieveData(const QString& format, QMetaType type) const override {
            fetched.append(format);
            return QMimeData::retrieveData(format, type);
        }
    };
    const BitmapImage source = smallPicture(false);
    const QImage image(reinterpret_cast<const uchar*>(source.pixels.data()), 3, 2, qsizetype(source.bytesPerRow),
                       QImage::Format_RGB888);
    const auto encoded = [&](const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    auto* mime = new FetchLog;
    mime->setData("image/png", "not a picture at all");
    mime->setData("image/bmp", encoded("BMP"));
    mime->setData("image/x-portable-pixmap", encoded("PPM"));
    QGuiApplication::clipboard()->setMimeData(mime);
    ASSERT_EQ(QGuiApplication::clipboard()->mimeData(), mime);

    mime->fetched.clear();
    const auto reading = pasteboard.dataReading(Type::tiff);
    EXPECT_THAT(mime->fetched, ElementsAre("image/png", "image/bmp"));
    std::optional<std::string> tiff;
    std::thread([&] { tiff = reading().bytes; }).join();
    ASSERT_TRUE(tiff);
    const auto decoded = TiffCodec::decode(*tiff);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, source.pixels);
}

// The work of a reading runs on another thread, after the clipboard moved on: what it needs was taken at the call.
TEST_F(QtPasteboardTest, AReadingGivesWhatDataGaveFromAnyThreadLater) {
    const auto tiff = TiffCodec::encode(smallPicture(true));
    ASSERT_TRUE(tiff);
    const BitmapImage source = smallPicture(false);
    const QImage image(reinterpret_cast<const uchar*>(source.pixels.data()), 3, 2, qsizetype(source.bytesPerRow),
                       QImage::Format_RGB888);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    struct Case {
        const char* name;
        std::function<void()> copy;
        std::string_view type;
        bool present;
    };
    const std::vector<Case> cases{
        {"another program's PNG as TIFF",
         [&] {
             auto* mime = new QMimeData;
             mime->setData("image/png", png);
             QGuiApplication::clipboard()->setMimeData(mime);
         },
         Type::tiff, true},
        {"our own TIFF",
         [&] {
             pasteboard.writeItems({item({{Type::tiff, *tiff}})});
         },
         Type::tiff, true},
        {"our own text",
         [&] {
             pasteboard.writeItems({item({{Type::utf8PlainText, "t"}})});
         },
         Type::utf8PlainText, true},
        {"a type the copy lacks",
         [&] {
             pasteboard.writeItems({item({{Type::utf8PlainText, "t"}})});
         },
         Type::tiff, false},
    };
    for (const auto& test : cases) {
        test.copy();
        const auto expected = pasteboard.data(test.type);
        ASSERT_EQ(expected.has_value(), test.present) << test.name;
        const auto reading = pasteboard.dataReading(test.type);
        QGuiApplication::clipboard()->clear();
        std::optional<std::string> read;
        std::thread([&] { read = reading().bytes; }).join();
        EXPECT_EQ(read, expected) << test.name;
    }
}

// The start of a PNG file whose header claims this size: enough for a reader to tell the size, no pixels.
QByteArray pngHeader(uint32_t width, uint32_t height) {
    const auto crc = [](const QByteArray& bytes) {
        uint32_t value = 0xFFFFFFFFu;
        for (const char byte : bytes) {
            value ^= uint8_t(byte);
            for (int bit = 0; bit < 8; ++bit)
                value = (value >> 1) ^ (0xEDB88320u & (0u - (value & 1u)));
        }
        return ~value;
    };
    const auto big = [](uint32_t value) {
        const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        return QByteArray(bytes, 4);
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray typed = QByteArray(type) + data;
        return big(uint32_t(data.size())) + typed + big(crc(typed));
    };
    QByteArray header = big(width) + big(height);
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(8, 0)) +
           chunk("IEND", {});
}

// A picture beyond what the toolkit decodes gives nothing, and says it is too large; a broken one only gives nothing.
TEST_F(QtPasteboardTest, APictureTooLargeToReadSaysSo) {
    struct Case {
        const char* name;
        QByteArray png;
        bool tooLarge;
    };
    const std::vector<Case> cases{
        {"16000 x 16000", pngHeader(16000, 16000), true},
        {"broken but small", pngHeader(3, 2), false},
    };
    for (const auto& test : cases) {
        auto* mime = new QMimeData;
        mime->setData("image/png", test.png);
        QGuiApplication::clipboard()->setMimeData(mime);
        const auto reading = pasteboard.dataReading(Type::tiff);
        Pasteboard::Read read;
        std::thread([&] { read = reading(); }).join();
        EXPECT_FALSE(read.bytes) << test.name;
        EXPECT_EQ(read.tooLarge, test.tooLarge) << test.name;
    }
}

TEST_F(QtPasteboardTest, EachFileUrlIsAnItem) {
    pasteboard.writeItems({item({{Type::fileUrl, "file:///tmp/a%20b"}}), item({{Type::fileUrl, "file:///tmp/c"}})});
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(),
              (QList<QUrl>{QUrl("file:///tmp/a%20b"), QUrl("file:///tmp/c")}));
    EXPECT_THAT(*pasteboard.itemTypes(),
                ElementsAre(ElementsAre(std::string(Type::fileUrl)), ElementsAre(std::string(Type::fileUrl))));
    EXPECT_EQ(pasteboard.itemData(1, Type::fileUrl), "file:///tmp/c");
    EXPECT_EQ(pasteboard.itemData(0, Type::fileUrl), "file:///tmp/a%20b");
}

} // namespace
