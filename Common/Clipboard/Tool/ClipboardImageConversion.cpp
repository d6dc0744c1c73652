#include "Common/Clipboard/Tool/ClipboardImageConversion.h"

#include "Common/Log/Log.h"
#include "Platform/TiffCodec.h"

#include <cstring>
#include <limits>

namespace {

void put16(std::string& out, size_t at, uint16_t value) {
    out[at] = char(value & 0xFF);
    out[at + 1] = char(value >> 8);
}

void put32(std::string& out, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k)
        out[at + size_t(k)] = char((value >> (8 * k)) & 0xFF);
}

uint32_t read32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

uint16_t read16(const unsigned char* bytes) {
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

// Red and blue trade places; alpha (or the fourth byte) stays. The same swap serves both directions.
void swapRow32(const unsigned char* source, unsigned char* target, int64_t width) {
    for (int64_t x = 0; x < width; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, source + x * 4, 4);
        pixel = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
        std::memcpy(target + x * 4, &pixel, 4);
    }
}

void swapRow24(const unsigned char* source, unsigned char* target, int64_t width) {
    for (int64_t x = 0; x < width; ++x) {
        target[x * 3] = source[x * 3 + 2];
        target[x * 3 + 1] = source[x * 3 + 1];
        target[x * 3 + 2] = source[x * 3];
    }
}

void swapRow(const unsigned char* source, unsigned char* target, int64_t width, int step) {
    if (step == 4)
        swapRow32(source, target, width);
    else
        swapRow24(source, target, width);
}

bool fourthBytesAllZero(const unsigned char* pixels, int64_t stride, int64_t rows, int64_t width) {
    for (int64_t row = 0; row < rows; ++row) {
        const unsigned char* line = pixels + row * stride;
        for (int64_t x = 0; x < width; ++x)
            if (line[x * 4 + 3] != 0)
                return false;
    }
    return true;
}

} // namespace

std::optional<std::string> ClipboardImageConversion::convertTIFFToCFDIB(std::string_view tiffData) {
    // Rows go straight from the TIFF's strips into the bitmap: a large picture is held once, not twice.
    std::string dib;
    int64_t stride = 0;
    int64_t height = 0;
    int step = 0;
    bool usable = false;
    const auto image = TiffCodec::decode(
        tiffData,
        [&](int64_t y, std::string_view row) {
            if (!usable || y < 0 || y >= height)
                return;
            auto* out = reinterpret_cast<unsigned char*>(dib.data()) + kHeaderSize + (height - 1 - y) * stride;
            swapRow(reinterpret_cast<const unsigned char*>(row.data()), out, int64_t(row.size()) / step, step);
        },
        [&](const BitmapImage& geometry) {
            const int bitsPerPixel = geometry.bitsPerPixel();
            if (bitsPerPixel != 24 && bitsPerPixel != 32) {
                Log::verbose("粘贴板-(TIFF-CF_DIB)转换数据-不支持的色深: " + std::to_string(bitsPerPixel) + " 位");
                return false;
            }
            if (geometry.width <= 0 || geometry.height <= 0 || geometry.width > std::numeric_limits<int32_t>::max() ||
                geometry.height > std::numeric_limits<int32_t>::max() ||
                geometry.bytesPerRow < geometry.width * (bitsPerPixel / 8))
                return false;
            step = bitsPerPixel / 8;
            height = geometry.height;
            stride = (geometry.width * step + 3) / 4 * 4;
            dib.assign(size_t(int64_t(kHeaderSize) + stride * height), '\0');
            put32(dib, 0, uint32_t(kHeaderSize));
            put32(dib, 4, uint32_t(geometry.width));
            put32(dib, 8, uint32_t(geometry.height));
            put16(dib, 12, 1);
            put16(dib, 14, uint16_t(bitsPerPixel));
            usable = true;
            return true;
        });
    if (!image || !usable)
        return std::nullopt;
    Log::verbose("粘贴板-(TIFF-CF_DIB)转换数据-转换成功-最后大小-" + std::to_string(dib.size()));
    return dib;
}

std::optional<std::string> ClipboardImageConversion::convertCFDIBToTIFF(std::string_view dibData) {
    if (dibData.size() < kHeaderSize)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(dibData.data());
    const uint32_t biSize = read32(bytes);
    const auto biWidth = int32_t(read32(bytes + 4));
    const auto biHeight = int32_t(read32(bytes + 8));
    const uint16_t biPlanes = read16(bytes + 12);
    const uint16_t biBitCount = read16(bytes + 14);
    const uint32_t biCompression = read32(bytes + 16);
    const uint32_t biClrUsed = read32(bytes + 32);
    if (biSize != kHeaderSize || biPlanes != 1 || biCompression != 0) {
        Log::verbose("粘贴板-(CF_DIB-TIFF)转换数据-不支持的 DIB 格式");
        return std::nullopt;
    }
    if (biBitCount != 24 && biBitCount != 32) {
        Log::verbose("粘贴板-(CF_DIB-TIFF)转换数据-不支持的色深: " + std::to_string(biBitCount) + " 位");
        return std::nullopt;
    }
    // Everything below in 64 bits, and checked against the data before a byte is allocated.
    const int64_t width = biWidth;
    const int64_t rows = biHeight < 0 ? -int64_t(biHeight) : int64_t(biHeight);
    if (width <= 0 || rows <= 0 || biHeight == std::numeric_limits<int32_t>::min() || width * rows > kMaxPixels)
        return std::nullopt;
    const bool bottomUp = biHeight > 0;
    const int step = biBitCount / 8;
    const int64_t stride = (int64_t(biBitCount) * width + 31) / 32 * 4;
    const int64_t pixelStart = int64_t(kHeaderSize) + 4 * int64_t(biClrUsed);
    const int64_t needed = pixelStart + stride * (rows - 1) + width * step;
    if (int64_t(dibData.size()) < needed)
        return std::nullopt;

    BitmapImage geometry;
    geometry.width = width;
    geometry.height = rows;
    geometry.samplesPerPixel = step;
    geometry.hasAlpha = step == 4;
    geometry.bytesPerRow = width * step;
    const unsigned char* pixels = bytes + pixelStart;
    // A 32-bit bitmap that leaves every fourth byte zero carries no alpha at all (the byte is unused): taken as alpha
    // it would paste as a wholly transparent picture, so it becomes opaque.
    const bool unusedFourthByte = step == 4 && fourthBytesAllZero(pixels, stride, rows, width);
    // Rows are repacked as the encoder asks for them: a large picture is held once, not twice.
    auto tiff = TiffCodec::encode(geometry, [&](int64_t row, char* out) {
        const int64_t sourceRow = bottomUp ? rows - 1 - row : row;
        auto* target = reinterpret_cast<unsigned char*>(out);
        swapRow(pixels + sourceRow * stride, target, width, step);
        if (unusedFourthByte)
            for (int64_t x = 0; x < width; ++x)
                target[x * 4 + 3] = 0xFF;
    });
    if (tiff)
        Log::verbose("粘贴板-(CF_DIB-TIFF)转换数据-转换成功");
    return tiff;
}
