#pragma once

#include "Platform/BitmapImage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// TIFF bytes to and from bitmaps, with libtiff, in memory. Nothing is written to the terminal on bad input.
class TiffCodec final {
public:
    // Images above this many pixels are refused before anything is allocated for them.
    static constexpr int64_t kMaxPixels = int64_t(1) << 28;

    // The first image of the file. RGB images of 8-bit samples keep their samples as stored; other 8-bit images
    // (palette, grey, tiled…) are read through libtiff's RGBA path. Images of other sample sizes come back with
    // their geometry and no pixels.
    [[nodiscard]] static std::optional<BitmapImage> decode(std::string_view tiff);
    // The same, row by row (top first, bytesPerRow bytes each) into the sink instead of into `pixels`, so a large
    // image is never held twice. `accept` sees the geometry first; when it refuses, no row is read.
    using RowSink = std::function<void(int64_t row, std::string_view bytes)>;
    using GeometryCheck = std::function<bool(const BitmapImage& geometry)>;
    [[nodiscard]] static std::optional<BitmapImage> decode(std::string_view tiff, const RowSink& sink,
                                                           const GeometryCheck& accept = nullptr);
    // An uncompressed RGB or RGBA TIFF of 8-bit samples, alpha unassociated.
    [[nodiscard]] static std::optional<std::string> encode(const BitmapImage& image);
    // The same from rows the source writes (packed, top first) for the geometry of `image`; its pixels are unused.
    using RowSource = std::function<void(int64_t row, char* out)>;
    [[nodiscard]] static std::optional<std::string> encode(const BitmapImage& geometry, const RowSource& source);
};
