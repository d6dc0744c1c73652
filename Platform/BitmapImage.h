#pragma once

#include <cstdint>
#include <string>

// An uncompressed bitmap in the device RGB colour space: rows top first, samples red, green, blue and, with alpha,
// a fourth sample (not premultiplied unless the source said so). Rows take bytesPerRow bytes, padding included.
struct BitmapImage {
    int64_t width = 0;
    int64_t height = 0;
    int samplesPerPixel = 3;
    int bitsPerSample = 8;
    bool hasAlpha = false;
    int64_t bytesPerRow = 0;
    // Empty when the samples are of a size this program does not read (only 8-bit samples are loaded).
    std::string pixels;

    [[nodiscard]] int bitsPerPixel() const { return samplesPerPixel * bitsPerSample; }
};
