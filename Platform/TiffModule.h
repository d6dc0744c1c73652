#pragma once

#include "Platform/TiffCodec.h"

// libtiff lives in a module of its own: it brings half a dozen image libraries that a start would otherwise load
// for a clipboard image that may never come.
namespace TiffModule {

inline constexpr int kInterfaceVersion = 1;
inline constexpr const char* kEntryName = "velkorTiffFunctions";
inline constexpr const char* kFileName = "libvelkor_tiff.so";

struct Functions {
    std::optional<BitmapImage> (*decode)(std::string_view tiff, const TiffCodec::RowSink& sink,
                                         const TiffCodec::GeometryCheck& accept);
    std::optional<std::string> (*encode)(const BitmapImage& geometry, const TiffCodec::RowSource& source);
};

using Entry = const Functions* (*)(int interfaceVersion);

} // namespace TiffModule
