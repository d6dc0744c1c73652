#include "Module/ControlDevice/Model/ScreenSourceModel.h"

#include "Proto/CaptureSettingsMapping.h"

namespace {

// Cuts at a character boundary, so a peer's long name never splits a UTF-8 sequence.
std::string boundedName(const std::string& name, size_t maxCharacters) {
    size_t characters = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if ((byte & 0xC0) != 0x80) {
            if (characters == maxCharacters)
                return name.substr(0, i);
            ++characters;
        }
    }
    return name;
}

} // namespace

void ScreenSourceModel::update(const VexoPb_Screen& screen) {
    screenId = screen.id();
    fps = screen.fps();
    displayName = boundedName(screen.display_name(), kMaxNameCharacters);
    width = screen.has_current_resolution() ? screen.current_resolution().width() : 0;
    height = screen.has_current_resolution() ? screen.current_resolution().height() : 0;
    configWidth = width;
    configHeight = height;
    screenType =
        fromRawValue<ScreenSourceModelScreenType>(screen.screen_type()).value_or(ScreenSourceModelScreenType::physics);
    initWidth = screen.has_init_resolution() ? screen.init_resolution().width() : 0;
    initHeight = screen.has_init_resolution() ? screen.init_resolution().height() : 0;
    std::vector<ScreenSize> offered;
    for (const auto& rect : screen.resolutions()) {
        if (offered.size() == kMaxOfferedSizes)
            break;
        if (rect.width() > 0 && rect.height() > 0)
            offered.push_back({double(rect.width()), double(rect.height())});
    }
    if (!offered.empty())
        resolutions = std::move(offered);
    if (screen.has_dpi_scale())
        dpiScale = screen.dpi_scale();
}

VexoPb_CaptureConfig ScreenSourceModel::captureConfig() const {
    SavedVideoSettings settings;
    settings.frameLimit = fps;
    settings.qualityLevel = frameQuality;
    settings.cursorCapture = cursorCapture;
    return CaptureSettingsMapping::captureConfig(settings, screenId, {configWidth, configHeight},
                                                 static_cast<CaptureConfigFlag>(rawValue(configFlag)));
}

VexoPb_CaptureSettingRequest ScreenSourceModel::captureSettingRequest() const {
    VexoPb_CaptureSettingRequest request;
    request.set_fps(CaptureSettingsMapping::captureSettingFps(fps));
    const bool custom = frameQuality == 6;
    // The fast quality is never asked for: the automatic one goes instead.
    request.set_frame_quality(custom ? vexo_pb::VideoQuality_Custom
                              : frameQuality >= 2 && frameQuality <= 4
                                  ? static_cast<vexo_pb::VideoQuality>(frameQuality)
                                  : vexo_pb::VideoQuality_Auto);
    // Callers keep the value within 1 to 500; anything that would not fit the field is sent as 0.
    const int64_t bitrate = custom ? int64_t(maxCustomBitrate) * 1000000 : 0;
    request.set_max_custom_bitrate(bitrate >= 0 && bitrate <= INT32_MAX ? int32_t(bitrate) : 0);
    request.set_cursor_capture(cursorCapture);
    request.set_screen_id(screenId);
    request.set_resolution_width(configWidth);
    request.set_resolution_height(configHeight);
    request.set_chorma_format(color == ColorSettingType::trueColor ? vexo_pb::ChromaFormat_444
                                                                   : vexo_pb::ChromaFormat_420);
    request.set_dpi_scale(userSelectedScaled.value_or(0));
    request.set_resolution_type(resolutionType);
    request.set_enable_hdr(useHDR);
    return request;
}
