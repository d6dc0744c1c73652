#pragma once

#include "Common/Storage/CustomVideoConfig.h"
#include "Extension/RawEnum.h"

#include <array>
#include <cstdint>

// The video settings a session shares with its menus, the negotiation checks and the resolution rules. The raw
// values are what the settings store and what the peer's numbers are compared with. Colour and HDR live with the
// stored record (ColorSettingType, HDRSettingType).

enum class FpsType { low, middle, high, noLimit };
template <> struct RawValues<FpsType> {
    static constexpr auto cases = std::to_array<RawCase<FpsType, std::int64_t>>(
        {{FpsType::low, 30}, {FpsType::middle, 60}, {FpsType::high, 90}, {FpsType::noLimit, 144}});
};

// The numbers equal those of the peer's video-quality enumeration.
enum class FrameQualityType { unknown, fast, general, hd, bluray, automatic, custom };
template <> struct RawValues<FrameQualityType> {
    static constexpr auto cases =
        std::to_array<RawCase<FrameQualityType, std::int64_t>>({{FrameQualityType::unknown, 0},
                                                                {FrameQualityType::fast, 1},
                                                                {FrameQualityType::general, 2},
                                                                {FrameQualityType::hd, 3},
                                                                {FrameQualityType::bluray, 4},
                                                                {FrameQualityType::automatic, 5},
                                                                {FrameQualityType::custom, 6}});
};

enum class WindowType { scale, trueRatio };
template <> struct RawValues<WindowType> {
    static constexpr auto cases =
        std::to_array<RawCase<WindowType, std::int64_t>>({{WindowType::scale, 0}, {WindowType::trueRatio, 1}});
};

// How a saved resolution choice is applied.
enum class UserResolutionType { noUse, useFollowLocal, useFollowControled, useCustom };
template <> struct RawValues<UserResolutionType> {
    static constexpr auto cases =
        std::to_array<RawCase<UserResolutionType, std::int64_t>>({{UserResolutionType::noUse, 0},
                                                                  {UserResolutionType::useFollowLocal, 1},
                                                                  {UserResolutionType::useFollowControled, 2},
                                                                  {UserResolutionType::useCustom, 3}});
};

// A saved choice: absent, follow local (0, 0), follow the controlled side (-1, -1), or a picked size.
[[nodiscard]] inline UserResolutionType userResolutionType(const std::optional<VideoResolution>& saved) {
    if (!saved)
        return UserResolutionType::noUse;
    if (*saved == VideoResolution{0, 0})
        return UserResolutionType::useFollowLocal;
    if (*saved == VideoResolution{-1, -1})
        return UserResolutionType::useFollowControled;
    return UserResolutionType::useCustom;
}

// Custom bitrate counts only when switched on with a value of 1 to 500 Mbit/s.
[[nodiscard]] inline std::optional<std::int64_t> activeCustomBitrate(const CustomVideoConfig& config) {
    if (config.startCustomBitrate.value_or(false) && config.customBitrateValue && *config.customBitrateValue >= 1 &&
        *config.customBitrateValue <= 500)
        return *config.customBitrateValue;
    return std::nullopt;
}
