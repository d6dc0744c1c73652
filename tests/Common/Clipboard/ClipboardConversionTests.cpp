#include "Common/Clipboard/Tool/ClipboardHtmlConversion.h"
#include "Common/Clipboard/Tool/ClipboardImageConversion.h"
#include "Common/Clipboard/Tool/ClipboardTextConversion.h"
#include "Platform/TiffCodec.h"

#include <cstring>
#include <gmock/gmock.h>
#include <tiffio.h>

namespace {

using Mac = ClipboardRichTextFormatMacSupportType;
using Kind = ClipboardFormatKind;

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += char(v);
    return out;
}

// --- text ---

TEST(ClipboardTextConversionTest, TheTableOfTextCases) {
    struct Case {
        const char* name;
        bool toWindow;
        std::string input;
        Kind kind;
        Mac mac;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"empty utf8 as CF_TEXT", true, "", Kind::text8, Mac::PlainText, bytes({0})},
        {"empty utf8 as CF_UNICODETEXT", true, "", Kind::unicodeText, Mac::Utf8PlainText, bytes({0, 0})},
        {"utf8 A as CF_UNICODETEXT", true, "A", Kind::unicodeText, Mac::Utf8PlainText, bytes({0x41, 0, 0, 0})},
        {"utf16 kept with a NUL pair", true, bytes({0x41, 0}), Kind::unicodeText, Mac::Utf16PlainText,
         bytes({0x41, 0, 0, 0})},
        {"astral char as a surrogate pair", true, "\xF0\x9F\x98\x80", Kind::unicodeText, Mac::Utf8PlainText,
         bytes({0x3D, 0xD8, 0x00, 0xDE, 0, 0})},
        {"e acute to cp1252", true, "\xC3\xA9", Kind::text8, Mac::PlainText, bytes({0xE9, 0})},
        {"euro to cp1252", true, "\xE2\x82\xAC", Kind::text8, Mac::PlainText, bytes({0x80, 0})},
        {"chinese replaced, not refused", true, "\xE4\xB8\xAD", Kind::text8, Mac::PlainText, bytes({'?', 0})},
        {"invalid utf8 refused", true, "\xFF", Kind::text8, Mac::PlainText, std::nullopt},
        {"html is no text type", true, "x", Kind::text8, Mac::Html, std::nullopt},
        {"abc and three NULs", false, bytes({'a', 'b', 'c', 0, 0, 0}), Kind::text8, Mac::PlainText, "abc"},
        {"E9 is e acute", false, bytes({0xE9}), Kind::text8, Mac::Utf8PlainText, "\xC3\xA9"},
        {"41 00 00 00 as utf16", false, bytes({0x41, 0, 0, 0}), Kind::unicodeText, Mac::Utf16PlainText,
         bytes({0x41, 0})},
        {"41 00 00 00 as utf8", false, bytes({0x41, 0, 0, 0}), Kind::unicodeText, Mac::Utf8PlainText, "A"},
        {"only NULs", false, bytes({0, 0, 0, 0}), Kind::unicodeText, Mac::Utf8PlainText, ""},
        {"lone surrogate refused", false, bytes({0x00, 0xD8, 0x41, 0}), Kind::unicodeText, Mac::Utf8PlainText,
         std::nullopt},
        {"unicode to tiff refused", false, bytes({0x41, 0}), Kind::unicodeText, Mac::Tiff, std::nullopt},
        {"bitmap is no text", false, "x", Kind::bitmap, Mac::Utf8PlainText, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = c.toWindow ? ClipboardTextConversion::convertTextToWindow(c.input, c.mac)
                                       : ClipboardTextConversion::convertTextToMac(c.input, c.kind, c.mac);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST(ClipboardTextConversionTest, EveryCodePage1252ByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    const std::string utf8 = ClipboardTextConversion::windows1252ToUtf8(all);
    EXPECT_EQ(ClipboardTextConversion::utf8ToWindows1252(utf8), all);
}

// --- HTML ---

std::string field(const std::string& value, const std::string& name) {
    const size_t at = value.find(name + ":");
    return at == std::string::npos ? "" : value.substr(at + name.size() + 1, 10);
}

TEST(ClipboardHtmlConversionTest, TheValueOfABoldXAndOfNothing) {
    const auto value = ClipboardHtmlConversion::convertHtmlToWindow("<b>x</b>");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->size(), 191u);
    EXPECT_EQ(field(*value, "StartHTML"), "0000000121");
    EXPECT_EQ(field(*value, "EndHTML"), "0000000191");
    EXPECT_EQ(field(*value, "StartFragment"), "0000000143");
    EXPECT_EQ(field(*value, "EndFragment"), "0000000151");
    EXPECT_EQ(value->substr(143, 8), "<b>x</b>");
    EXPECT_EQ(value->substr(121, 22), "<!--StartFragment-->\r\n");
    EXPECT_EQ(value->substr(151), "\r\n<!--EndFragment-->\r\n</body>\r\n</html>\r\n");

    const auto empty = ClipboardHtmlConversion::convertHtmlToWindow("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(field(*empty, "EndFragment"), "0000000143");
    EXPECT_EQ(field(*empty, "EndHTML"), "0000000183");
    EXPECT_EQ(empty->size(), 183u);

    // Offsets count bytes.
    const auto accented = ClipboardHtmlConversion::convertHtmlToWindow("\xC3\xA9");
    EXPECT_EQ(field(*accented, "EndFragment"), "0000000145");
    EXPECT_FALSE(ClipboardHtmlConversion::convertHtmlToWindow("\xFF"));
}

TEST(ClipboardHtmlConversionTest, OnlyWebKitGeneratorTagsAreRemoved) {
    const std::string webkit = R"(<meta name="Generator" content="WebKit 605.1">)";
    const std::string other = R"(<meta name="Generator" content="Word">)";
    const std::string upper = R"(<META NAME="Generator" content="WebKit">)";
    const auto fragment = [](const std::string& html) {
        const auto value = ClipboardHtmlConversion::convertHtmlToWindow(html);
        return value->substr(143, value->size() - 183);
    };
    EXPECT_EQ(fragment(webkit + "<p>a</p>" + webkit), "<p>a</p>");
    EXPECT_EQ(fragment(other + "<p>a</p>"), other + "<p>a</p>");
    EXPECT_EQ(fragment(upper), upper);
    // A quote inside the value ends the match: the tag is not the one WebKit writes.
    const std::string broken = R"(<meta name="Generator" content="WebKit"x">)";
    EXPECT_EQ(fragment(broken), broken);
}

TEST(ClipboardHtmlConversionTest, APeerValueIsCutAtItsFirstHtmlTag) {
    const std::string header = "Version:1.0\r\nStartHTML:0000000099\r\n";
    EXPECT_EQ(ClipboardHtmlConversion::convertHtmlToMac(header + "<HTML><b>x</b></HTML>" + std::string(1, '\0')),
              "<HTML><b>x</b></HTML>" + std::string(1, '\0'));
    EXPECT_EQ(ClipboardHtmlConversion::convertHtmlToMac("<html>whole"), "<html>whole");
    EXPECT_FALSE(ClipboardHtmlConversion::convertHtmlToMac(header + "<html lang=\"x\"><b>x</b></html>"));
    EXPECT_FALSE(ClipboardHtmlConversion::convertHtmlToMac(""));
    EXPECT_FALSE(ClipboardHtmlConversion::convertHtmlToMac("<html>\xFF"));
}

// --- images ---

BitmapImage bitmap(int64_t width, int64_t height, int samples, std::string pixels) {
    BitmapImage image;
    image.width = width;
    image.height = height;
    image.samplesPerPixel = samples;
    image.hasAlpha = samples == 4;
    image.bytesPerRow = width * samples;
    image.pixels = std::move(pixels);
    return image;
}

uint32_t le32(const std::string& data, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, data.data() + at, 4);
    return value;
}

std::string dibHeader(int32_t width, int32_t height, uint16_t bits, uint32_t size = 40, uint32_t compression = 0,
                      uint32_t colours = 0) {
    std::string header(40, '\0');
    auto put = [&](size_t at, uint32_t value, size_t length) { std::memcpy(header.data() + at, &value, length); };
    put(0, size, 4);
    put(4, uint32_t(width), 4);
    put(8, uint32_t(height), 4);
    put(12, 1, 2);
    put(14, bits, 2);
    put(16, compression, 4);
    put(32, colours, 4);
    return header;
}

TEST(ClipboardImageConversionTest, ARgbTiffBecomesABottomUpPaddedBitmap) {
    // Row 0: red, green, blue; row 1: three greys.
    const std::string pixels = bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 10, 10, 20, 20, 20, 30, 30, 30});
    const auto tiff = TiffCodec::encode(bitmap(3, 2, 3, pixels));
    ASSERT_TRUE(tiff);
    const auto dib = ClipboardImageConversion::convertTIFFToCFDIB(*tiff);
    ASSERT_TRUE(dib);
    ASSERT_EQ(dib->size(), 64u);
    EXPECT_EQ(le32(*dib, 0), 40u);
    EXPECT_EQ(le32(*dib, 4), 3u);
    EXPECT_EQ(le32(*dib, 8), 2u);
    EXPECT_EQ(uint16_t(le32(*dib, 12) >> 16), 24);
    EXPECT_EQ(dib->substr(40, 12), bytes({10, 10, 10, 20, 20, 20, 30, 30, 30, 0, 0, 0}));
    EXPECT_EQ(dib->substr(52, 12), bytes({0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));
}

TEST(ClipboardImageConversionTest, AlphaTravelsUnchangedAsTheFourthByte) {
    const auto tiff = TiffCodec::encode(bitmap(1, 1, 4, bytes({0xFF, 0, 0, 0x80})));
    const auto dib = ClipboardImageConversion::convertTIFFToCFDIB(*tiff);
    ASSERT_TRUE(dib);
    EXPECT_EQ(uint16_t(le32(*dib, 12) >> 16), 32);
    EXPECT_EQ(dib->substr(40), bytes({0, 0, 0xFF, 0x80}));
}

TEST(ClipboardImageConversionTest, SixteenBitSamplesGiveNothing) {
    std::string tiffBytes;
    {
        // A 2 × 1 RGB image of 16-bit samples, written to a file libtiff creates.
        const std::string path = ::testing::TempDir() + "/sixteen.tiff";
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        uint16_t row[6] = {1, 2, 3, 4, 5, 6};
        TIFFWriteScanline(tiff, row, 0, 0);
        TIFFClose(tiff);
        FILE* file = std::fopen(path.c_str(), "rb");
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            tiffBytes.append(buffer, n);
        std::fclose(file);
    }
    const auto decoded = TiffCodec::decode(tiffBytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->bitsPerPixel(), 48);
    EXPECT_FALSE(ClipboardImageConversion::convertTIFFToCFDIB(tiffBytes));
    EXPECT_FALSE(ClipboardImageConversion::convertTIFFToCFDIB("not a tiff"));
}

TEST(ClipboardImageConversionTest, BitmapsThatAreRefusedBeforeAnythingIsAllocated) {
    const std::string row24 = bytes({1, 2, 3, 0});
    struct Case {
        const char* name;
        std::string dib;
    };
    const std::vector<Case> cases{
        {"short", std::string(39, '\0')},
        {"biSize 108", dibHeader(1, 1, 24, 108) + row24},
        {"biSize 124", dibHeader(1, 1, 24, 124) + row24},
        {"biCompression 3", dibHeader(1, 1, 32, 40, 3) + row24},
        {"16 bits", dibHeader(1, 1, 16) + row24},
        {"zero width", dibHeader(0, 1, 24) + row24},
        {"negative width", dibHeader(-1, 1, 24) + row24},
        {"zero height", dibHeader(1, 0, 24) + row24},
        {"height of -2^31", dibHeader(1, INT32_MIN, 24) + row24},
        {"more than 2^28 pixels", dibHeader(65536, 8192, 24) + row24},
        {"more rows than data", dibHeader(1, 2, 24) + row24},
        {"a colour table beyond the data", dibHeader(1, 1, 24, 40, 0, 0xFFFFFFFF) + row24},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ClipboardImageConversion::convertCFDIBToTIFF(c.dib)) << c.name;
}

TEST(ClipboardImageConversionTest, BitmapRowsComeBackInPictureOrder) {
    // 5 pixels of 24 bits: a stride of 16 bytes. Stored bottom-up: the DIB's second row is the picture's first.
    std::string rowA;
    std::string rowB;
    for (int x = 0; x < 5; ++x) {
        rowA += bytes({x, 0, 100});
        rowB += bytes({x, 0, 200});
    }
    const std::string pad = bytes({0});
    const auto decode = [](const std::string& dib) {
        const auto tiff = ClipboardImageConversion::convertCFDIBToTIFF(dib);
        return tiff ? TiffCodec::decode(*tiff) : std::nullopt;
    };
    const auto bottomUp = decode(dibHeader(5, 2, 24) + rowA + pad + rowB + pad);
    ASSERT_TRUE(bottomUp);
    EXPECT_EQ(bottomUp->width, 5);
    EXPECT_EQ(bottomUp->height, 2);
    EXPECT_EQ(bottomUp->pixels.substr(0, 3), bytes({200, 0, 0}));
    EXPECT_EQ(bottomUp->pixels.substr(15, 3), bytes({100, 0, 0}));

    const auto topDown = decode(dibHeader(5, -2, 24) + rowA + pad + rowB + pad);
    ASSERT_TRUE(topDown);
    EXPECT_EQ(topDown->pixels.substr(0, 3), bytes({100, 0, 0}));
    EXPECT_EQ(topDown->pixels.substr(12, 3), bytes({100, 0, 4}));

    // Two colour-table entries: the pixels start at byte 48.
    const auto withTable = decode(dibHeader(1, 1, 24, 40, 0, 2) + std::string(8, '\x77') + bytes({9, 8, 7, 0}));
    ASSERT_TRUE(withTable);
    EXPECT_EQ(withTable->pixels, bytes({7, 8, 9}));

    // The fourth byte of a 32-bit bitmap: unused (all zero) means opaque; anything else is alpha as it stands.
    struct FourthBytes {
        const char* name;
        std::string dibPixels;
        std::string picture;
    };
    const std::vector<FourthBytes> fourthBytes{
        {"all zero", bytes({1, 2, 3, 0, 4, 5, 6, 0}), bytes({3, 2, 1, 255, 6, 5, 4, 255})},
        {"one zero, one not", bytes({1, 2, 3, 0, 4, 5, 6, 0x80}), bytes({3, 2, 1, 0, 6, 5, 4, 0x80})},
        {"none zero", bytes({1, 2, 3, 0x40, 4, 5, 6, 0xFF}), bytes({3, 2, 1, 0x40, 6, 5, 4, 0xFF})},
    };
    for (const auto& c : fourthBytes) {
        const auto picture = decode(dibHeader(1, 2, 32) + c.dibPixels);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_TRUE(picture->hasAlpha) << c.name;
        // Bottom-up: the second stored pixel is the picture's first row.
        EXPECT_EQ(picture->pixels, c.picture.substr(4) + c.picture.substr(0, 4)) << c.name;
    }
}

TEST(ClipboardImageConversionTest, PaddedRowsKeepTheirPlace) {
    // What a 2 × 2 image with padded rows looks like once decoded: the padding must not shift the second row.
    BitmapImage padded = bitmap(2, 2, 3, bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}));
    padded.bytesPerRow = 8;
    const auto tiff = TiffCodec::encode(padded);
    ASSERT_TRUE(tiff);
    const auto dib = ClipboardImageConversion::convertTIFFToCFDIB(*tiff);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->substr(40), bytes({9, 8, 7, 12, 11, 10, 0, 0, 3, 2, 1, 6, 5, 4, 0, 0}));
}

} // namespace
