#pragma once

#include "Common/Tools/ProtobufFileApi/PbApiFeature.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <variant>

// A kind of remote procedure call with its payload: what the request's body is and which peer feature gates it.
class PbApi final {
public:
    enum class Kind {
        captureSetting,
        fpsSetting,
        videoQualitySetting,
        cursorSetting,
        resolutionSetting,
        privateScreenSetting,
        fileTransfer,
        ffClipboard,
        quitSuperScreen,
        createVirtualScreen,
        removeVirtualScreen,
        muteSetting,
        autoLock,
        systemMetrics,
        fileTransfer2,
        ffQosStat,
    };

    static PbApi captureSetting(VexoPb_CaptureSettingRequest captureSetting);
    static PbApi fpsSetting(VexoPb_FPS fps);
    static PbApi videoQualitySetting(VexoPb_VideoQuality videoQuality);
    static PbApi cursorSetting(bool cursorCapture);
    static PbApi resolutionSetting(int32_t width, int32_t height);
    static PbApi privateScreenSetting(bool isOn);
    // These pass a whole request through, its own case and header fields included.
    static PbApi fileTransfer(VexoPb_RpcRequest pbRequest);
    static PbApi ffClipboard(VexoPb_RpcRequest pbRequest);
    static PbApi quitSuperScreen(VexoPb_RpcRequest pbRequest);
    static PbApi createVirtualScreen(VexoPb_RpcRequest pbRequest);
    static PbApi removeVirtualScreen(VexoPb_RpcRequest pbRequest);
    // Header only.
    static PbApi muteSetting();
    static PbApi autoLock();
    static PbApi systemMetrics();
    static PbApi fileTransfer2();
    static PbApi ffQosStat();

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] PbApiFeature requiredFeature() const;
    [[nodiscard]] VexoPb_RpcRequest toRpcRequest() const;
    // The same, moving a passed-through request out instead of copying it (a file block is 200 KiB); the kind
    // stays.
    [[nodiscard]] VexoPb_RpcRequest takeRpcRequest();

private:
    using Payload = std::variant<std::monostate, VexoPb_CaptureSettingRequest, VexoPb_RpcRequest, int32_t, bool,
                                 std::pair<int32_t, int32_t>>;
    PbApi(Kind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    Payload payload_;
};
