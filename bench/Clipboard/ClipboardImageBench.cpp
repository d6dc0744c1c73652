// Clipboard image conversions of a 4K RGBA picture, in pixel bytes per second.
#include "Common/Clipboard/Tool/ClipboardImageConversion.h"
#include "Platform/TiffCodec.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int64_t kWidth = 3840;
constexpr int64_t kHeight = 2160;
constexpr int64_t kPixelBytes = kWidth * kHeight * 4;

const std::string& tiff() {
    static const std::string bytes = [] {
        BitmapImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.samplesPerPixel = 4;
        image.hasAlpha = true;
        image.bytesPerRow = kWidth * 4;
        image.pixels.resize(size_t(kPixelBytes));
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = char(i * 2654435761u >> 24);
        return *TiffCodec::encode(image);
    }();
    return bytes;
}

void tiffToDib(benchmark::State& state) {
    const std::string& source = tiff();
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipboardImageConversion::convertTIFFToCFDIB(source));
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixelBytes);
}

void dibToTiff(benchmark::State& state) {
    const std::string dib = *ClipboardImageConversion::convertTIFFToCFDIB(tiff());
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipboardImageConversion::convertCFDIBToTIFF(dib));
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixelBytes);
}

BENCHMARK(tiffToDib)->Unit(benchmark::kMillisecond);
BENCHMARK(dibToTiff)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
