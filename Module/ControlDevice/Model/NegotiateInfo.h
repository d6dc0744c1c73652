#pragma once

#include "Common/Tools/JsonCodable.h"
#include "Module/ControlDevice/Model/VideoSettingTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

// One display of either end; only `hdr` (0: can take part in HDR) is used.
struct NegotiateMaxFpsInfo {
    std::int32_t screenId = 0;
    std::int32_t maxFps = 0;
    std::int32_t type = 0;
    std::int32_t hdr = 0;

    static constexpr auto jsonFields() {
        return std::tuple{
            json::field("id", &NegotiateMaxFpsInfo::screenId), json::field("fps", &NegotiateMaxFpsInfo::maxFps),
            json::field("type", &NegotiateMaxFpsInfo::type), json::field("hdr", &NegotiateMaxFpsInfo::hdr)};
    }
};

// One capability entry: a chroma format at a bit depth, its best quality and who cannot use it (0 nobody, -1 this
// computer, anything else the controlled side).
struct NegotiateMaxFrameQuality {
    std::int32_t chromaSampling = 0;
    std::int32_t frameQuality = 0;
    std::int32_t bitDepth = 0;
    std::int32_t result = 0;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("chroma_sampling", &NegotiateMaxFrameQuality::chromaSampling),
                          json::field("max_frame_quality", &NegotiateMaxFrameQuality::frameQuality),
                          json::field("bit_depth", &NegotiateMaxFrameQuality::bitDepth),
                          json::field("result", &NegotiateMaxFrameQuality::result)};
    }
};

// The combination of picture settings asked about, as it would be after the change.
struct NegotiateInfoMatchInput {
    ColorSettingType chromaSampling = ColorSettingType::normal;
    FrameQualityType quality = FrameQualityType::automatic;
    HDRSettingType bitDepth = HDRSettingType::close;
};

enum class NegotiateInfoSupportResult {
    notSupport,
    support,
    notMatchFrameQuality,
    controlledNotSupport,
    controllerNotSupport,
    closeColor,
    closeHDR,
};

// The texts of the alert that explains a refusal; with all three it is a question whose confirm gives up the other
// setting.
struct NegotiateInfoMatchReason {
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::optional<std::string> confirm;
    friend bool operator==(const NegotiateInfoMatchReason&, const NegotiateInfoMatchReason&) = default;
};

// What the two ends of a session can do together, from the engine's negotiation text.
struct NegotiateInfo {
    std::vector<NegotiateMaxFpsInfo> maxFpsInfos;
    std::vector<NegotiateMaxFpsInfo> localMaxFpsInfos;
    std::vector<NegotiateMaxFrameQuality> maxFrameQualityInfos;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("remote_display_info", &NegotiateInfo::maxFpsInfos),
                          json::field("local_display_info", &NegotiateInfo::localMaxFpsInfos),
                          json::field("frame_quality_capability", &NegotiateInfo::maxFrameQualityInfos)};
    }

    // Nothing when a key is missing at any level or a number is not a whole 32-bit one.
    [[nodiscard]] static std::optional<NegotiateInfo> decode(std::string_view text);

    [[nodiscard]] NegotiateInfoSupportResult supportFrameQuality(const NegotiateInfoMatchInput& input) const;
    [[nodiscard]] NegotiateInfoSupportResult supportColor(const NegotiateInfoMatchInput& input) const;
    [[nodiscard]] NegotiateInfoSupportResult supportHDR(const NegotiateInfoMatchInput& input) const;

    [[nodiscard]] static std::optional<NegotiateInfoMatchReason>
    frameQualityNotSupportReason(NegotiateInfoSupportResult result);
    [[nodiscard]] static std::optional<NegotiateInfoMatchReason>
    colorNotSupportReason(NegotiateInfoSupportResult result);
    [[nodiscard]] static std::optional<NegotiateInfoMatchReason> hdrNotSupportReason(NegotiateInfoSupportResult result);
};

[[nodiscard]] std::string_view describe(NegotiateInfoSupportResult result);
