#pragma once

#include "Common/Storage/CustomVideoConfig.h"
#include "Extension/RawEnum.h"
#include "Proto/VexoPb.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ScreenSourceModelScreenType { physics, virtualScreen, super };
template <> struct RawValues<ScreenSourceModelScreenType> {
    static constexpr auto cases = std::to_array<RawCase<ScreenSourceModelScreenType, std::int64_t>>(
        {{ScreenSourceModelScreenType::physics, 0},
         {ScreenSourceModelScreenType::virtualScreen, 1},
         {ScreenSourceModelScreenType::super, 2}});
};

// Which setting a configuration change is about; the raw value travels as the capture configuration's flag.
enum class ScreenSourceModelConfigFlag {
    all,
    fps,
    frameQuality,
    cusrsorCapture,
    screenId,
    resolution,
    color,
    scale,
    hdr
};
template <> struct RawValues<ScreenSourceModelConfigFlag> {
    using F = ScreenSourceModelConfigFlag;
    static constexpr auto cases = std::to_array<RawCase<F, std::int64_t>>({{F::all, 0},
                                                                           {F::fps, 1},
                                                                           {F::frameQuality, 2},
                                                                           {F::cusrsorCapture, 4},
                                                                           {F::screenId, 8},
                                                                           {F::resolution, 16},
                                                                           {F::color, -10},
                                                                           {F::scale, -20},
                                                                           {F::hdr, -30}});
};

// Who or what caused a configuration change.
enum class ScreenSourceUserType {
    receiveScreenInfo,
    setFps,
    setColor,
    setFrameQuality,
    setCusrsorCapture,
    setScreen,
    setResolution,
    setCustomBitRate,
    setHDR,
};

struct ScreenSourceInput {
    ScreenSourceUserType userType = ScreenSourceUserType::receiveScreenInfo;
    ScreenSourceModelConfigFlag sendType = ScreenSourceModelConfigFlag::all;
};

struct ScreenSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// One remote screen, and the capture configuration the session asks for it.
class ScreenSourceModel final {
public:
    // A peer's list is bounded before it reaches the menus and tabs.
    static constexpr size_t kMaxOfferedSizes = 64;
    static constexpr size_t kMaxNameCharacters = 64;

    std::int32_t screenId = -1;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t configWidth = 0;
    std::int32_t configHeight = 0;
    std::int32_t fps = 0;
    vexo_pb::ChooseResolutionType resolutionType = vexo_pb::ChooseType_DEFAULT;
    ColorSettingType color = ColorSettingType::normal;
    bool useHDR = false;
    // A FrameQualityType raw value.
    std::int32_t frameQuality = 0;
    bool cursorCapture = false;
    std::int32_t renderMode = 0;
    std::optional<std::vector<ScreenSize>> resolutions;
    ScreenSourceModelConfigFlag configFlag = ScreenSourceModelConfigFlag::all;
    ScreenSourceModelScreenType screenType = ScreenSourceModelScreenType::physics;
    std::int32_t initWidth = 0;
    std::int32_t initHeight = 0;
    // Mbit/s.
    std::int32_t maxCustomBitrate = 0;
    std::optional<VexoPb_DpiScale> dpiScale;
    std::optional<std::int32_t> userSelectedScaled;
    std::string displayName;
    std::optional<int> screenNumber;

    // Fills the model from the peer's description of the screen.
    void update(const VexoPb_Screen& screen);
    // The older message, for peers without the capture-setting call.
    [[nodiscard]] VexoPb_CaptureConfig captureConfig() const;
    [[nodiscard]] VexoPb_CaptureSettingRequest captureSettingRequest() const;
};
