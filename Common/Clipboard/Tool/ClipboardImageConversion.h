#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Pasteboard TIFF to and from the peer's CF_DIB: a 40-byte BITMAPINFOHEADER, an optional colour table and rows of
// blue-green-red(-alpha) pixels padded to four bytes, bottom row first unless the height is negative. Pure
// functions that may take a while on large images: callers run them off the main thread.
class ClipboardImageConversion final {
public:
    static constexpr size_t kHeaderSize = 40;
    // A peer's bitmap above this many pixels is refused before anything is allocated.
    static constexpr int64_t kMaxPixels = int64_t(1) << 28;

    [[nodiscard]] static std::optional<std::string> convertTIFFToCFDIB(std::string_view tiffData);
    [[nodiscard]] static std::optional<std::string> convertCFDIBToTIFF(std::string_view dibData);
};
