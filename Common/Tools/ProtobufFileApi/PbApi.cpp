#include "Common/Tools/ProtobufFileApi/PbApi.h"

PbApi PbApi::captureSetting(VexoPb_CaptureSettingRequest captureSetting) {
    return PbApi(Kind::captureSetting, std::move(captureSetting));
}

PbApi PbApi::fpsSetting(VexoPb_FPS fps) {
    return PbApi(Kind::fpsSetting, static_cast<int32_t>(fps));
}

PbApi PbApi::videoQualitySetting(VexoPb_VideoQuality videoQuality) {
    return PbApi(Kind::videoQualitySetting, static_cast<int32_t>(videoQuality));
}

PbApi PbApi::cursorSetting(bool cursorCapture) {
    return PbApi(Kind::cursorSetting, cursorCapture);
}

PbApi PbApi::resolutionSetting(int32_t width, int32_t height) {
    return PbApi(Kind::resolutionSetting, std::pair(width, height));
}

PbApi PbApi::privateScreenSetting(bool isOn) {
    return PbApi(Kind::privateScreenSetting, isOn);
}

PbApi PbApi::fileTransfer(VexoPb_RpcRequest pbRequest) {
    return PbApi(Kind::fileTransfer, std::move(pbRequest));
}

PbApi PbApi::ffClipboard(VexoPb_RpcRequest pbRequest) {
    return PbApi(Kind::ffClipboard, std::move(pbRequest));
}

PbApi PbApi::quitSuperScreen(VexoPb_RpcRequest pbRequest) {
    return PbApi(Kind::quitSuperScreen, std::move(pbRequest));
}

PbApi PbApi::createVirtualScreen(VexoPb_RpcRequest pbRequest) {
    return PbApi(Kind::createVirtualScreen, std::move(pbRequest));
}

PbApi PbApi::removeVirtualScreen(VexoPb_RpcRequest pbRequest) {
    return PbApi(Kind::removeVirtualScreen, std::move(pbRequest));
}

PbApi PbApi::muteSetting() {
    return PbApi(Kind::muteSetting, std::monostate{});
}

PbApi PbApi::autoLock() {
    return PbApi(Kind::autoLock, std::monostate{});
}

PbApi PbApi::systemMetrics() {
    return PbApi(Kind::systemMetrics, std::monostate{});
}

PbApi PbApi::fileTransfer2() {
    return PbApi(Kind::fileTransfer2, std::monostate{});
}

PbApi PbApi::ffQosStat() {
    return PbApi(Kind::ffQosStat, std::monostate{});
}

PbApiFeature PbApi::requiredFeature() const {
    switch (kind_) {
    case Kind::captureSetting:
    case Kind::fpsSetting:
    case Kind::videoQualitySetting:
    case Kind::cursorSetting:
    case Kind::resolutionSetting:
    case Kind::quitSuperScreen:
    case Kind::createVirtualScreen:
    case Kind::removeVirtualScreen:
        return PbApiFeature::ffCaptureSetting;
    // The privacy screen and muting are announced under the system-metrics level, and system metrics under the
    // privacy-screen level: the peer's levels are read that way round.
    case Kind::privateScreenSetting:
    case Kind::muteSetting:
        return PbApiFeature::ffSystemMetrics;
    case Kind::systemMetrics:
        return PbApiFeature::ffPrivateScreen;
    case Kind::fileTransfer:
        return PbApiFeature::ffFileTransferFtp;
    case Kind::ffClipboard:
        return PbApiFeature::ffClipboard;
    case Kind::autoLock:
        return PbApiFeature::ffSimpleAction;
    case Kind::fileTransfer2:
        return PbApiFeature::ffFileTransferFtp2;
    case Kind::ffQosStat:
        return PbApiFeature::ffQosStat;
    }
    return PbApiFeature::unknow;
}

VexoPb_RpcRequest PbApi::takeRpcRequest() {
    if (auto* request = std::get_if<VexoPb_RpcRequest>(&payload_))
        return std::move(*request);
    return toRpcRequest();
}

VexoPb_RpcRequest PbApi::toRpcRequest() const {
    if (const auto* request = std::get_if<VexoPb_RpcRequest>(&payload_))
        return *request;
    VexoPb_RpcRequest request;
    switch (kind_) {
    case Kind::captureSetting:
        *request.mutable_capture_setting() = std::get<VexoPb_CaptureSettingRequest>(payload_);
        break;
    case Kind::fpsSetting:
        request.mutable_fps_setting()->set_fps(static_cast<VexoPb_FPS>(std::get<int32_t>(payload_)));
        break;
    case Kind::videoQualitySetting:
        request.mutable_video_quality_setting()->set_frame_quality(
            static_cast<VexoPb_VideoQuality>(std::get<int32_t>(payload_)));
        break;
    case Kind::cursorSetting:
        request.mutable_cursor_setting()->set_cursor_capture(std::get<bool>(payload_));
        break;
    case Kind::resolutionSetting: {
        const auto [width, height] = std::get<std::pair<int32_t, int32_t>>(payload_);
        request.mutable_resolution_setting()->set_resolution_width(width);
        request.mutable_resolution_setting()->set_resolution_height(height);
        break;
    }
    case Kind::privateScreenSetting:
        request.mutable_private_screen_setting()->set_enable(std::get<bool>(payload_));
        break;
    default:
        break;
    }
    return request;
}
