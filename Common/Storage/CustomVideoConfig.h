#pragma once

#include "Common/Tools/JsonCodable.h"
#include "Extension/RawEnum.h"

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>

// Colour sampling a session asks the controlled side for.
enum class ColorSettingType { normal, trueColor, blackWhite };
template <> struct RawValues<ColorSettingType> {
    static constexpr auto cases = std::to_array<RawCase<ColorSettingType, std::int64_t>>(
        {{ColorSettingType::normal, 0}, {ColorSettingType::trueColor, 1}, {ColorSettingType::blackWhite, 2}});
};

enum class HDRSettingType { close, open };
template <> struct RawValues<HDRSettingType> {
    static constexpr auto cases =
        std::to_array<RawCase<HDRSettingType, std::int64_t>>({{HDRSettingType::close, 0}, {HDRSettingType::open, 1}});
};

// A resolution in pixels, coded as the two-element array [width, height].
struct VideoResolution {
    double width = 0;
    double height = 0;
    friend bool operator==(const VideoResolution&, const VideoResolution&) = default;
};

namespace json {
template <> struct Codec<VideoResolution> {
    static bool decode(Node node, VideoResolution& out, Decoder& decoder);
    static void encode(Writer& writer, const VideoResolution& value);
};
} // namespace json

// The picture a session asks for on one device, kept per device in the settings. Every member is coded under its
// own name; the last five may be missing from a stored record (they then read as absent).
struct CustomVideoConfig {
    bool willCursorCapture = false;
    std::int32_t fps = 60;
    std::int32_t frameQuality = 5;
    std::optional<ColorSettingType> color = ColorSettingType::normal;
    // Absent: the controlled side decides; (0, 0): follow the local screen; (-1, -1): the remote side's own size.
    std::optional<VideoResolution> resolution;
    std::int64_t renderMode = 0;
    std::optional<bool> startCustomBitrate = false;
    std::optional<std::int64_t> customBitrateValue = 30;
    std::optional<HDRSettingType> useHDR = HDRSettingType::close;

    friend bool operator==(const CustomVideoConfig&, const CustomVideoConfig&) = default;

    static constexpr auto jsonFields() {
        return std::tuple{
            json::field("willCursorCapture", &CustomVideoConfig::willCursorCapture),
            json::field("fps", &CustomVideoConfig::fps),
            json::field("frameQuality", &CustomVideoConfig::frameQuality),
            json::field("color", &CustomVideoConfig::color),
            json::field("resolution", &CustomVideoConfig::resolution),
            json::field("renderMode", &CustomVideoConfig::renderMode),
            json::field("startCustomBitrate", &CustomVideoConfig::startCustomBitrate),
            json::field("customBitrateValue", &CustomVideoConfig::customBitrateValue),
            json::field("useHDR", &CustomVideoConfig::useHDR),
        };
    }
};
