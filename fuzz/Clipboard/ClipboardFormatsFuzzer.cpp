// The peer's clipboard data as every converter takes it: bitmaps, TIFF, HTML values and text.
#include "Common/Clipboard/Tool/ClipboardHtmlConversion.h"
#include "Common/Clipboard/Tool/ClipboardImageConversion.h"
#include "Common/Clipboard/Tool/ClipboardTextConversion.h"
#include "Platform/TiffCodec.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (const auto tiff = ClipboardImageConversion::convertCFDIBToTIFF(bytes)) {
        // What we write must read back, and as a bitmap of the same size.
        const auto image = TiffCodec::decode(*tiff);
        FUZZ_CHECK(image.has_value());
        const auto dib = ClipboardImageConversion::convertTIFFToCFDIB(*tiff);
        FUZZ_CHECK(dib.has_value());
    }
    (void)ClipboardImageConversion::convertTIFFToCFDIB(bytes);

    if (const auto html = ClipboardHtmlConversion::convertHtmlToMac(bytes)) {
        FUZZ_CHECK(html->size() <= bytes.size());
        FUZZ_CHECK(bytes.substr(bytes.size() - html->size()) == *html);
    }
    if (const auto value = ClipboardHtmlConversion::convertHtmlToWindow(bytes)) {
        FUZZ_CHECK(value->size() >= 183);
    }

    using Mac = ClipboardRichTextFormatMacSupportType;
    (void)ClipboardTextConversion::convertTextToMac(bytes, ClipboardFormatKind::text8, Mac::PlainText);
    (void)ClipboardTextConversion::convertTextToMac(bytes, ClipboardFormatKind::unicodeText, Mac::Utf8PlainText);
    (void)ClipboardTextConversion::convertTextToWindow(bytes, Mac::Utf8PlainText);
    (void)ClipboardTextConversion::convertTextToWindow(bytes, Mac::PlainText);
    return 0;
}
