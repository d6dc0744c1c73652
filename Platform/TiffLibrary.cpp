#include "Platform/TiffModule.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace {

// Memory behind libtiff's client I/O: reads from the input, writes grow the output.
struct MemoryFile {
    std::string_view input;
    std::string output;
    bool writing = false;
    uint64_t position = 0;

    [[nodiscard]] uint64_t size() const { return writing ? output.size() : input.size(); }
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t length) {
    auto* file = static_cast<MemoryFile*>(handle);
    const uint64_t size = file->size();
    if (length <= 0 || file->position >= size)
        return 0;
    const uint64_t count = std::min<uint64_t>(uint64_t(length), size - file->position);
    const char* source = file->writing ? file->output.data() : file->input.data();
    std::memcpy(buffer, source + file->position, count);
    file->position += count;
    return tmsize_t(count);
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t length) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (!file->writing || length < 0)
        return -1;
    const uint64_t end = file->position + uint64_t(length);
    if (end > file->output.size())
        file->output.resize(end);
    std::memcpy(file->output.data() + file->position, buffer, size_t(length));
    file->position = end;
    return length;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = file->size();
    const uint64_t target = base + offset;
    if (!file->writing && target > file->input.size())
        return toff_t(-1);
    file->position = target;
    return target;
}

int closeProc(thandle_t) {
    return 0;
}

toff_t sizeProc(thandle_t handle) {
    return static_cast<MemoryFile*>(handle)->size();
}

int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

int quietHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle open(MemoryFile& file, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, quietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quietHandler, nullptr);
    TIFF* tiff = TIFFClientOpenExt("memory", mode, &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                                   unmapProc, options);
    TIFFOpenOptionsFree(options);
    return TiffHandle(tiff);
}

// Samples as stored: a strip at a time (contiguous), or plane by plane into a whole picture (separate).
bool readRgbStrips(TIFF* tiff, const BitmapImage& image, uint16_t planar, const TiffCodec::RowSink& sink) {
    const int spp = image.samplesPerPixel;
    if (planar == PLANARCONFIG_CONTIG) {
        if (TIFFScanlineSize64(tiff) != uint64_t(image.bytesPerRow))
            return false;
        uint32_t rowsPerStrip = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        const int64_t stripRows = std::clamp<int64_t>(rowsPerStrip, 1, image.height);
        std::string strip(size_t(stripRows * image.bytesPerRow), '\0');
        int64_t row = 0;
        for (tstrip_t index = 0; index < TIFFNumberOfStrips(tiff) && row < image.height; ++index) {
            const int64_t rows = std::min(stripRows, image.height - row);
            const tmsize_t wanted = tmsize_t(rows * image.bytesPerRow);
            if (TIFFReadEncodedStrip(tiff, index, strip.data(), wanted) < wanted)
                return false;
            for (int64_t k = 0; k < rows; ++k)
                sink(row + k, std::string_view(strip).substr(size_t(k * image.bytesPerRow), size_t(image.bytesPerRow)));
            row += rows;
        }
        return row == image.height;
    }
    if (TIFFScanlineSize64(tiff) != uint64_t(image.width))
        return false;
    std::string pixels(size_t(image.bytesPerRow * image.height), '\0');
    std::vector<uint8_t> line(size_t(image.width));
    for (int sample = 0; sample < spp; ++sample) {
        for (int64_t row = 0; row < image.height; ++row) {
            if (TIFFReadScanline(tiff, line.data(), uint32_t(row), uint16_t(sample)) < 0)
                return false;
            auto* out = reinterpret_cast<uint8_t*>(pixels.data()) + row * image.bytesPerRow + sample;
            for (int64_t x = 0; x < image.width; ++x)
                out[x * spp] = line[size_t(x)];
        }
    }
    for (int64_t row = 0; row < image.height; ++row)
        sink(row, std::string_view(pixels).substr(size_t(row * image.bytesPerRow), size_t(image.bytesPerRow)));
    return true;
}

// Every other 8-bit image, through libtiff's RGBA reader (which associates an unassociated alpha).
bool readThroughRgba(TIFF* tiff, const BitmapImage& image, const TiffCodec::RowSink& sink) {
    std::vector<uint32_t> raster(size_t(image.width * image.height));
    if (!TIFFReadRGBAImageOriented(tiff, uint32_t(image.width), uint32_t(image.height), raster.data(),
                                   ORIENTATION_TOPLEFT, 0))
        return false;
    const int spp = image.samplesPerPixel;
    std::string line(size_t(image.bytesPerRow), '\0');
    auto* out = reinterpret_cast<uint8_t*>(line.data());
    for (int64_t row = 0; row < image.height; ++row) {
        for (int64_t x = 0; x < image.width; ++x) {
            const uint32_t pixel = raster[size_t(row * image.width + x)];
            out[x * spp] = uint8_t(TIFFGetR(pixel));
            out[x * spp + 1] = uint8_t(TIFFGetG(pixel));
            out[x * spp + 2] = uint8_t(TIFFGetB(pixel));
            if (spp == 4)
                out[x * spp + 3] = uint8_t(TIFFGetA(pixel));
        }
        sink(row, line);
    }
    return true;
}

std::optional<BitmapImage> decodeRows(std::string_view tiffBytes, const TiffCodec::RowSink& sink,
                                      const TiffCodec::GeometryCheck& accept) {
    MemoryFile file{tiffBytes};
    TiffHandle tiff = open(file, "rm");
    if (!tiff)
        return std::nullopt;
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bitsPerSample = 1;
    uint16_t samplesPerPixel = 1;
    uint16_t photometric = 0;
    uint16_t planar = PLANARCONFIG_CONTIG;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
        return std::nullopt;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    if (!TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric))
        return std::nullopt;
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);

    if (width == 0 || height == 0 || int64_t(width) * int64_t(height) > TiffCodec::kMaxPixels)
        return std::nullopt;
    const bool rgb = photometric == PHOTOMETRIC_RGB && (samplesPerPixel == 3 || samplesPerPixel == 4);

    BitmapImage image;
    image.width = width;
    image.height = height;
    image.bitsPerSample = bitsPerSample;
    image.hasAlpha = rgb ? samplesPerPixel == 4 : extraCount > 0;
    image.samplesPerPixel = image.hasAlpha ? 4 : 3;
    if (rgb)
        image.samplesPerPixel = samplesPerPixel;
    image.bytesPerRow = image.width * image.samplesPerPixel * bitsPerSample / 8;
    if ((accept && !accept(image)) || bitsPerSample != 8)
        return image;

    const bool direct = rgb && !TIFFIsTiled(tiff.get());
    const bool read =
        direct ? readRgbStrips(tiff.get(), image, planar, sink) : readThroughRgba(tiff.get(), image, sink);
    if (!read)
        return std::nullopt;
    return image;
}

std::optional<std::string> encodeRows(const BitmapImage& geometry, const TiffCodec::RowSource& source) {
    const int spp = geometry.samplesPerPixel;
    if (geometry.width <= 0 || geometry.height <= 0 || geometry.bitsPerSample != 8 || (spp != 3 && spp != 4) ||
        geometry.width > std::numeric_limits<uint32_t>::max() ||
        geometry.height > std::numeric_limits<uint32_t>::max() || geometry.width * geometry.height > TiffCodec::kMaxPixels)
        return std::nullopt;
    const int64_t packedRow = geometry.width * spp;

    MemoryFile file;
    file.writing = true;
    file.output.reserve(size_t(packedRow * geometry.height + 4096));
    {
        TiffHandle tiff = open(file, "w");
        if (!tiff)
            return std::nullopt;
        // Strips of about a megabyte: few enough entries, small enough for any reader.
        const uint32_t rowsPerStrip = uint32_t(std::clamp<int64_t>((int64_t(1) << 20) / packedRow, 1, geometry.height));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, uint32_t(geometry.width));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, uint32_t(geometry.height));
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, uint16_t(spp));
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
        TIFFSetField(tiff.get(), TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        if (spp == 4) {
            uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tiff.get(), TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
        }
        std::string strip(size_t(int64_t(rowsPerStrip) * packedRow), '\0');
        for (int64_t first = 0, index = 0; first < geometry.height; first += rowsPerStrip, ++index) {
            const int64_t rows = std::min<int64_t>(rowsPerStrip, geometry.height - first);
            for (int64_t row = 0; row < rows; ++row)
                source(first + row, strip.data() + row * packedRow);
            if (TIFFWriteEncodedStrip(tiff.get(), uint32_t(index), strip.data(), tmsize_t(rows * packedRow)) < 0)
                return std::nullopt;
        }
        if (!TIFFWriteDirectory(tiff.get()))
            return std::nullopt;
    }
    return std::move(file.output);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const TiffModule::Functions* velkorTiffFunctions(
    int interfaceVersion) {
    static const TiffModule::Functions functions{decodeRows, encodeRows};
    return interfaceVersion == TiffModule::kInterfaceVersion ? &functions : nullptr;
}
