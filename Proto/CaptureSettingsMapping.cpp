#include "Proto/CaptureSettingsMapping.h"

#include "Proto/VexoPb.h"

namespace {

bool customBitrateInRange(const SavedVideoSettings& settings) {
    return settings.customBitrateOn && settings.customBitrateMbps && *settings.customBitrateMbps >= 1 &&
           *settings.customBitrateMbps <= 500;
}

} // namespace

vexo_pb::FPS CaptureSettingsMapping::connectFps(int frameLimit) {
    switch (frameLimit) {
    case 144:
        return vexo_pb::FPS_144;
    case 90:
        return vexo_pb::FPS_90;
    case 60:
        return vexo_pb::FPS_60;
    default:
        return vexo_pb::FPS_30;
    }
}

vexo_pb::FPS CaptureSettingsMapping::captureSettingFps(int frameLimit) {
    switch (frameLimit) {
    case 30:
        return vexo_pb::FPS_30;
    case 90:
        return vexo_pb::FPS_90;
    case 144:
        return vexo_pb::FPS_144;
    default:
        return vexo_pb::FPS_60;
    }
}

vexo_pb::CaptureConfig_FPSValue CaptureSettingsMapping::captureConfigFps(int frameLimit) {
    switch (frameLimit) {
    case 30:
        return VexoPb_CaptureConfig::FPS_30;
    case 90:
        return VexoPb_CaptureConfig::FPS_90;
    case 144:
        return VexoPb_CaptureConfig::FPS_144;
    default:
        return VexoPb_CaptureConfig::FPS_60;
    }
}

vexo_pb::VideoQuality CaptureSettingsMapping::connectQuality(const SavedVideoSettings& settings) {
    if (customBitrateInRange(settings)) {
        return vexo_pb::VideoQuality_Custom;
    }
    if (settings.qualityLevel >= vexo_pb::VideoQuality_General &&
        settings.qualityLevel <= vexo_pb::VideoQuality_Custom) {
        return static_cast<vexo_pb::VideoQuality>(settings.qualityLevel);
    }
    return vexo_pb::VideoQuality_Auto;
}

vexo_pb::VideoQuality CaptureSettingsMapping::fileTransferConnectQuality(int qualityLevel) {
    if (qualityLevel >= vexo_pb::VideoQuality_HD && qualityLevel <= vexo_pb::VideoQuality_Auto) {
        return static_cast<vexo_pb::VideoQuality>(qualityLevel);
    }
    return vexo_pb::VideoQuality_General;
}

vexo_pb::VideoQuality CaptureSettingsMapping::captureSettingQuality(const SavedVideoSettings& settings) {
    if (customBitrateInRange(settings)) {
        return vexo_pb::VideoQuality_Custom;
    }
    if (settings.qualityLevel >= vexo_pb::VideoQuality_General &&
        settings.qualityLevel <= vexo_pb::VideoQuality_Bluray) {
        return static_cast<vexo_pb::VideoQuality>(settings.qualityLevel);
    }
    return vexo_pb::VideoQuality_Auto;
}

vexo_pb::CaptureConfig_FrameQuality CaptureSettingsMapping::captureConfigQuality(int qualityLevel) {
    if (qualityLevel >= VexoPb_CaptureConfig::QUALITY_General && qualityLevel <= VexoPb_CaptureConfig::QUALITY_Auto) {
        return static_cast<vexo_pb::CaptureConfig_FrameQuality>(qualityLevel);
    }
    // fast, custom and unknown levels all leave the choice to the peer
    return VexoPb_CaptureConfig::QUALITY_Auto;
}

int32_t CaptureSettingsMapping::customBitrateCap(const SavedVideoSettings& settings) {
    return customBitrateInRange(settings) ? *settings.customBitrateMbps * 1000000 : 0;
}

vexo_pb::ChromaFormat CaptureSettingsMapping::chroma(VideoColor color) {
    return color == VideoColor::trueColor ? vexo_pb::ChromaFormat_444 : vexo_pb::ChromaFormat_420;
}

vexo_pb::ChooseResolutionType CaptureSettingsMapping::connectResolutionType(const std::optional<PixelSize>& saved) {
    if (!saved) {
        return vexo_pb::ChooseType_DEFAULT;
    }
    return captureSettingResolutionType(saved);
}

vexo_pb::ChooseResolutionType
CaptureSettingsMapping::captureSettingResolutionType(const std::optional<PixelSize>& saved) {
    if (!saved) {
        return vexo_pb::ChooseType_UNKNOWN;
    }
    if (*saved == SavedVideoSettings::kFollowLocal) {
        return vexo_pb::ChooseType_FOLLOW_LOCAL;
    }
    if (*saved == SavedVideoSettings::kFollowRemote) {
        return vexo_pb::ChooseType_FOLLOW_REMOTE;
    }
    return vexo_pb::ChooseType_RESOLUTION;
}

VexoPb_CaptureConfig CaptureSettingsMapping::captureConfig(const SavedVideoSettings& settings, int32_t screenId,
                                                           PixelSize requested, CaptureConfigFlag flag) {
    VexoPb_CaptureConfig config;
    config.set_client(VexoPb_CaptureConfig::Client_MAC);
    config.set_fps(captureConfigFps(settings.frameLimit));
    config.set_frame_quality(captureConfigQuality(settings.qualityLevel));
    config.set_cursor_capture(settings.cursorCapture);
    config.set_screen_id(screenId);
    config.set_resolution_width(requested.width);
    config.set_resolution_height(requested.height);
    config.set_config_flag(static_cast<int64_t>(flag));
    return config;
}

VexoPb_CaptureSettingRequest CaptureSettingsMapping::captureSettingRequest(const SavedVideoSettings& settings,
                                                                           int32_t screenId, PixelSize requested,
                                                                           int32_t dpiScale) {
    VexoPb_CaptureSettingRequest request;
    request.set_fps(captureSettingFps(settings.frameLimit));
    request.set_frame_quality(captureSettingQuality(settings));
    request.set_cursor_capture(settings.cursorCapture);
    request.set_screen_id(screenId);
    request.set_resolution_width(requested.width);
    request.set_resolution_height(requested.height);
    request.set_chorma_format(chroma(settings.color));
    request.set_max_custom_bitrate(customBitrateCap(settings));
    request.set_dpi_scale(dpiScale);
    request.set_resolution_type(captureSettingResolutionType(settings.resolution));
    request.set_enable_hdr(settings.hdr);
    return request;
}
