#include "Bridge/StreamerManager.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/Log/Log.h"
#include "Module/ControlDevice/Model/ConnectResolution.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/Model/VideoSettingTypes.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Proto/CaptureSettingsMapping.h"
#include "Proto/ConnectOptionsBuilder.h"
#include "Proto/PbRendering.h"

namespace {

LocalDisplay localDisplay(const ConnectResolution::Screen& screen) {
    const auto size = ConnectResolution::getFollowLocalHopeResolution(screen);
    return {{static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)},
            UIAdaptor::getMaxFps(screen.maximumFramesPerSecond)};
}

} // namespace

std::vector<VexoPb_DecoderCap> ControlStreamerModel::getDecodeCapability() {
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    const auto screen = window ? window->screen() : std::nullopt;
    if (!screen)
        return {};
    const auto text = StreamerManager::share().getDecodeCapability();
    if (!text)
        return {};
    const LocalDisplay display = localDisplay(*screen);
    Log::info("协商能力-最大帧率：" + std::to_string(display.maxRefreshRate));
    auto decoded = ControlDecodeCapabilityModel::decode(*text);
    if (!decoded)
        return {};
    Log::info("协商能力-解码能力：" + *text);
    ConnectOptionsInput input;
    input.display = display;
    input.decoders = decoded->engineDecoders();
    const VexoPb_ConnectOptions options = ConnectOptionsBuilder::control(input);
    std::vector<VexoPb_DecoderCap> list(options.decoder_cap_list().begin(), options.decoder_cap_list().end());
    for (const auto& cap : list)
        Log::info(std::string(cap.codec_type() == vexo_pb::CodecType_H265 ? "协商能力-解码能力-单个数据：265 "
                                                                          : "协商能力-解码能力-单个数据：264 ") +
                  std::to_string(cap.resolution_width()) + " " + std::to_string(cap.resolution_height()) + " " +
                  std::to_string(cap.fps()) + " " + std::to_string(cap.chroma_format()));
    decodeCapabilityModel = std::move(*decoded);
    return list;
}

std::tuple<vexo_pb::ChooseResolutionType, VexoPb_ScreenResolution, VexoPb_ScreenResolution>
ControlStreamerModel::getVirtualDisplayAutoData() {
    VexoPb_ScreenResolution local;
    VexoPb_ScreenResolution chosen;
    auto owner = manager.lock();
    if (!owner) {
        Log::info("appdata-虚拟屏-新数据-结果-空数据");
        return {vexo_pb::ChooseType_UNKNOWN, local, chosen};
    }
    SavedVideoSettings settings = CustomVideoConfigStore::savedVideoSettings(owner->customVideoConfig);
    const auto type = CaptureSettingsMapping::connectResolutionType(settings.resolution);
    auto window = owner->containerWindowController();
    if (const auto screen = window ? window->screen() : std::nullopt) {
        const auto size = ConnectResolution::getFollowLocalHopeResolution(*screen);
        local.set_width(static_cast<int32_t>(size.width));
        local.set_height(static_cast<int32_t>(size.height));
    }
    if (type == vexo_pb::ChooseType_RESOLUTION) {
        chosen.set_width(settings.resolution->width);
        chosen.set_height(settings.resolution->height);
    }
    Log::info("页签 - appdata-虚拟屏-新数据-结果-type:" + std::to_string(type) +
              "-local:" + std::to_string(local.width()) + "x" + std::to_string(local.height()) +
              "-choose:" + std::to_string(chosen.width()) + "x" + std::to_string(chosen.height()));
    return {type, local, chosen};
}

VexoPb_ConnectOptions ControlStreamerModel::connectOptions() {
    ConnectOptionsInput input;
    auto owner = manager.lock();
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (owner) {
        input.settings = CustomVideoConfigStore::savedVideoSettings(owner->customVideoConfig);
        if (const auto screen = window ? window->screen() : std::nullopt)
            input.display = localDisplay(*screen);
    } else {
        Log::verbose("触发-startConnect-启动默认参数-");
    }
    if (originCurrentScreenInfo)
        input.lastScreenId = originCurrentScreenInfo->screenId;
    input.deviceId = DeviceInfo::deviceID().value_or("");
    if (!window || window->contentPage() != ControlDeviceWindowing::ContentPage::controlPage)
        input.connectType = vexo_pb::ControlConnectType_UNKNOWN;
    else
        input.connectType = window->roomKind() == ControlDeviceWindowing::RoomKind::assist
                                ? vexo_pb::ControlConnectType_Assistance
                                : vexo_pb::ControlConnectType_Normal;
    Log::info("appdata-虚拟屏-用户是否打开隐私屏-结果-false");
    VexoPb_ConnectOptions options = ConnectOptionsBuilder::control(input);
    // The decoders come from the engine's own text, which also keeps this computer's capability for the menus.
    options.clear_decoder_cap_list();
    for (auto& cap : getDecodeCapability())
        *options.add_decoder_cap_list() = std::move(cap);
    Log::verbose("触发-startConnect-启动可填参数-" + PbRendering::json(options.capture_params()));
    return options;
}
