#include "Proto/ConnectOptionsBuilder.h"

#include "Proto/CaptureSettingsMapping.h"
#include "Proto/VexoPb.h"

#include <cmath>
#include <limits>

namespace {

int32_t pixelsOf(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value >= std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

void setSize(VexoPb_ScreenResolution* resolution, PixelSize size) {
    resolution->set_width(size.width);
    resolution->set_height(size.height);
}

bool fileTransferKind(const VexoPb_ConnectOptions& options) {
    return options.capture_type() == VexoPb_ConnectOptions::CT_FILETRANSFER;
}

void fillCaptureParams(VexoPb_CaptureParams* params, const ConnectOptionsInput& input, bool fileTransfer) {
    // Both sizes are always present, 0x0 when there is nothing to tell.
    params->mutable_local_resolution();
    params->mutable_choose_resolution();
    if (!input.settings) {
        params->set_fps(vexo_pb::FPS_30);
        params->set_video_quality(fileTransfer ? vexo_pb::VideoQuality_General : vexo_pb::VideoQuality_Auto);
        params->set_chroma_format(fileTransfer ? vexo_pb::ChromaFormat_UNKNOWN : vexo_pb::ChromaFormat_420);
        params->set_choose_resolution_type(vexo_pb::ChooseType_UNKNOWN);
        return;
    }
    const SavedVideoSettings& settings = *input.settings;
    if (input.display) {
        setSize(params->mutable_local_resolution(), input.display->size);
    }
    params->set_fps(CaptureSettingsMapping::connectFps(settings.frameLimit));
    params->set_cursor_capture(settings.cursorCapture);
    params->set_choose_resolution_type(CaptureSettingsMapping::connectResolutionType(settings.resolution));
    if (params->choose_resolution_type() == vexo_pb::ChooseType_RESOLUTION) {
        setSize(params->mutable_choose_resolution(), *settings.resolution);
    }
    if (fileTransfer) {
        params->set_video_quality(CaptureSettingsMapping::fileTransferConnectQuality(settings.qualityLevel));
        params->set_chroma_format(vexo_pb::ChromaFormat_UNKNOWN);
        return;
    }
    params->set_video_quality(CaptureSettingsMapping::connectQuality(settings));
    params->set_chroma_format(CaptureSettingsMapping::chroma(settings.color));
    params->set_max_custom_bitrate(CaptureSettingsMapping::customBitrateCap(settings));
    params->set_enable_hdr(settings.hdr);
}

void fillDecoders(VexoPb_ConnectOptions& options, const ConnectOptionsInput& input) {
    if (!input.display) {
        return;
    }
    // Every H.265 decoder first, then every H.264 one, each group in the engine's order.
    for (const auto codec : {EngineDecoder::Codec::h265, EngineDecoder::Codec::h264}) {
        for (const EngineDecoder& decoder : input.decoders) {
            if (decoder.codec != codec) {
                continue;
            }
            auto* cap = options.add_decoder_cap_list();
            cap->set_fps(
                ConnectOptionsBuilder::clampToInt32(decoder.fps >= 1 ? decoder.fps : input.display->maxRefreshRate));
            cap->set_codec_type(codec == EngineDecoder::Codec::h265 ? vexo_pb::CodecType_H265
                                                                    : vexo_pb::CodecType_H264);
            cap->set_resolution_width(ConnectOptionsBuilder::clampToInt32(decoder.width));
            cap->set_resolution_height(ConnectOptionsBuilder::clampToInt32(decoder.height));
            cap->set_chroma_format(
                fileTransferKind(options)
                    ? vexo_pb::ChromaFormat_UNKNOWN
                    : static_cast<vexo_pb::ChromaFormat>(ConnectOptionsBuilder::clampToInt32(decoder.chroma)));
        }
    }
}

PixelSize initialVirtualDisplaySize(const ConnectOptionsInput& input) {
    if (input.settings && input.settings->resolution) {
        const PixelSize saved = *input.settings->resolution;
        if (saved == SavedVideoSettings::kFollowRemote) {
            return {};
        }
        if (saved != SavedVideoSettings::kFollowLocal) {
            return saved;
        }
    }
    return input.display ? input.display->size : PixelSize{};
}

VexoPb_ConnectOptions build(const ConnectOptionsInput& input, bool fileTransfer) {
    VexoPb_ConnectOptions options;
    options.set_capture_type(fileTransfer ? VexoPb_ConnectOptions::CT_FILETRANSFER : VexoPb_ConnectOptions::CT_DESKTOP);
    if (!fileTransfer) {
        options.set_type_value(input.lastScreenId.value_or(-1));
    }
    fillCaptureParams(options.mutable_capture_params(), input, fileTransfer);
    fillDecoders(options, input);
    options.set_force_virtual_display(false);
    if (input.display) {
        auto* mode = options.add_virtual_display_modes();
        mode->set_width(input.display->size.width);
        mode->set_height(input.display->size.height);
        mode->set_vsync(ConnectOptionsBuilder::clampToInt32(input.display->maxRefreshRate));
    }
    const PixelSize initial = initialVirtualDisplaySize(input);
    options.mutable_virtual_display_init_resolution()->set_width(initial.width);
    options.mutable_virtual_display_init_resolution()->set_height(initial.height);
    options.set_client_type(vexo_pb::Client_MAC);
    options.set_device_id(input.deviceId);
    options.set_control_connect_type(fileTransfer ? vexo_pb::ControlConnectType_Normal : input.connectType);
    return options;
}

} // namespace

PixelSize LocalDisplay::followedSize(double frameWidth, double frameHeight, double usableWidth, double usableHeight,
                                     bool hasTopInset, double backingScale) {
    const double width = hasTopInset ? usableWidth : frameWidth;
    const double height = hasTopInset ? usableHeight : frameHeight;
    return {pixelsOf(width * backingScale), pixelsOf(height * backingScale)};
}

VexoPb_ConnectOptions ConnectOptionsBuilder::control(const ConnectOptionsInput& input) {
    return build(input, false);
}

VexoPb_ConnectOptions ConnectOptionsBuilder::fileTransfer(const ConnectOptionsInput& input) {
    return build(input, true);
}

int32_t ConnectOptionsBuilder::clampToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}
