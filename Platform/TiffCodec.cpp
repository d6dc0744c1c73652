#include "Platform/TiffCodec.h"

#include "Platform/LoadableModule.h"
#include "Platform/TiffModule.h"

#include <cstring>
#include <limits>

#ifndef VELKOR_TIFF_MODULE_BUILD_PATH
#define VELKOR_TIFF_MODULE_BUILD_PATH ""
#endif

namespace {

// Loaded on the first image; without the module every image is refused.
const TiffModule::Functions* library() {
    static const TiffModule::Functions* const functions = [] {
        auto entry = reinterpret_cast<TiffModule::Entry>(
            LoadableModule::entry(TiffModule::kFileName, VELKOR_TIFF_MODULE_BUILD_PATH, TiffModule::kEntryName));
        return entry ? entry(TiffModule::kInterfaceVersion) : nullptr;
    }();
    return functions;
}

} // namespace

std::optional<BitmapImage> TiffCodec::decode(std::string_view tiffBytes) {
    std::string pixels;
    auto image = decode(tiffBytes, [&](int64_t, std::string_view row) { pixels.append(row); });
    if (image)
        image->pixels = std::move(pixels);
    return image;
}

std::optional<BitmapImage> TiffCodec::decode(std::string_view tiffBytes, const RowSink& sink,
                                             const GeometryCheck& accept) {
    const auto* functions = library();
    return functions ? functions->decode(tiffBytes, sink, accept) : std::nullopt;
}

std::optional<std::string> TiffCodec::encode(const BitmapImage& image) {
    const int64_t packedRow = image.width * image.samplesPerPixel;
    if (image.height <= 0 || image.bytesPerRow < packedRow ||
        image.bytesPerRow > std::numeric_limits<int64_t>::max() / image.height ||
        int64_t(image.pixels.size()) < image.bytesPerRow * (image.height - 1) + packedRow)
        return std::nullopt;
    return encode(image, [&](int64_t row, char* out) {
        std::memcpy(out, image.pixels.data() + row * image.bytesPerRow, size_t(packedRow));
    });
}

std::optional<std::string> TiffCodec::encode(const BitmapImage& geometry, const RowSource& source) {
    const auto* functions = library();
    return functions ? functions->encode(geometry, source) : std::nullopt;
}
