#pragma once

#include "Proto/SavedVideoSettings.h"
#include "Proto/VexoPbFwd.h"

#include <cstdint>
#include <optional>

// The values "config_flag" of the older capture configuration takes: which setting a change is about.
enum class CaptureConfigFlag : int64_t {
    all = 0,
    frameRate = 1,
    quality = 2,
    cursor = 4,
    screen = 8,
    resolution = 16,
    colour = -10,
    scale = -20,
    hdr = -30,
};

// How a saved video configuration is written into the three messages that carry it: the connect options'
// capture parameters, the capture-setting request and the older capture configuration. The three differ on
// purpose where the peer expects it (an unlisted frame limit is 30 in the connect options and 60 elsewhere).
class CaptureSettingsMapping final {
public:
    [[nodiscard]] static vexo_pb::FPS connectFps(int frameLimit);
    [[nodiscard]] static vexo_pb::FPS captureSettingFps(int frameLimit);
    [[nodiscard]] static vexo_pb::CaptureConfig_FPSValue captureConfigFps(int frameLimit);

    [[nodiscard]] static vexo_pb::VideoQuality connectQuality(const SavedVideoSettings& settings);
    [[nodiscard]] static vexo_pb::VideoQuality fileTransferConnectQuality(int qualityLevel);
    [[nodiscard]] static vexo_pb::VideoQuality captureSettingQuality(const SavedVideoSettings& settings);
    [[nodiscard]] static vexo_pb::CaptureConfig_FrameQuality captureConfigQuality(int qualityLevel);

    // The cap in bits per second while a custom bitrate of 1 to 500 Mbps is switched on; 0 otherwise.
    [[nodiscard]] static int32_t customBitrateCap(const SavedVideoSettings& settings);
    [[nodiscard]] static vexo_pb::ChromaFormat chroma(VideoColor color);

    // No saved choice is DEFAULT in the connect options and UNKNOWN in the capture-setting request.
    [[nodiscard]] static vexo_pb::ChooseResolutionType connectResolutionType(const std::optional<PixelSize>& saved);
    [[nodiscard]] static vexo_pb::ChooseResolutionType
    captureSettingResolutionType(const std::optional<PixelSize>& saved);

    // The older configuration, for peers without the capture-setting feature.
    [[nodiscard]] static VexoPb_CaptureConfig captureConfig(const SavedVideoSettings& settings, int32_t screenId,
                                                            PixelSize requested, CaptureConfigFlag flag);
    // The full configuration of one remote screen; dpiScale is 0 while the user picked none.
    [[nodiscard]] static VexoPb_CaptureSettingRequest
    captureSettingRequest(const SavedVideoSettings& settings, int32_t screenId, PixelSize requested, int32_t dpiScale);
};
