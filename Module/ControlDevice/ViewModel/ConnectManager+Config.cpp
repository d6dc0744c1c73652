/*
 * Turns the user's video settings into a capture configuration for the current screen and sends it
 * to the controlled device. updateConfig copies customVideoConfig into the current screen model,
 * and sendConfig delivers it as an RPC request if the other side announces support, otherwise as a
 * plain message through the event manager. Answers to the RPC come back to
 * handleCaptureSettingAnswer, which passes errors to the model and may show a toast. Switching
 * screens changes currentScreenInfo first and then takes the same path.
 */
#include "Common/Log/Log.h"
#include "Common/Storage/Network/Response/PbErrorDetail.h"
#include "Common/Tools/ProtobufFileApi/PbApiError.h"
#include "Module/ControlDevice/Model/ConnectResolution.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/Model/VideoSettingTypes.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/Clock.h"
#include "Proto/PbRendering.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>

namespace {

// The custom case leaves the switch, so the final return serves both it and a value outside the
// enumerators.
vexo_pb::ChooseResolutionType resolutionTypeOf(const std::optional<VideoResolution>& saved) {
    switch (userResolutionType(saved)) {
    case UserResolutionType::noUse:
        return vexo_pb::ChooseType_UNKNOWN;
    case UserResolutionType::useFollowLocal:
        return vexo_pb::ChooseType_FOLLOW_LOCAL;
    case UserResolutionType::useFollowControled:
        return vexo_pb::ChooseType_FOLLOW_REMOTE;
    case UserResolutionType::useCustom:
        break;
    }
    return vexo_pb::ChooseType_RESOLUTION;
}

// Indexed by the enumerator's value, so the names must keep the enum's order, and a new enumerator
// needs a name here or the read goes past the array.
const char* userTypeName(ScreenSourceUserType type) {
    static constexpr const char* names[] = {
        "receiveScreenInfo", "setFps",        "setColor",         "setFrameQuality", "setCusrsorCapture",
        "setScreen",         "setResolution", "setCustomBitRate", "setHDR"};
    return names[static_cast<int>(type)];
}

} // namespace

// Writes the whole configuration from memory, replacing what was stored for this device.
void ConnectManager::storeCustomVideoConfig() {
    CustomVideoConfigStore::store(deviceKey(), customVideoConfig);
}

// Copies all the settings, whatever the user changed; input.sendType is what marks the change
// being sent. currentScreenInfo must be set before the call, as it is dereferenced without a test.
void ConnectManager::updateConfig(const ScreenSourceInput& input) {
    ScreenSourceModel& screen = *currentScreenInfo;
    Log::verbose("配置 - 页签：屏幕id-" + std::to_string(screen.screenId) + "，用户场景-" +
                 userTypeName(input.userType) + ",发送类型-" + std::to_string(rawValue(input.sendType)));
    screen.configFlag = input.sendType;
    screen.cursorCapture = customVideoConfig.willCursorCapture;
    screen.fps = customVideoConfig.fps;
    // A custom bitrate takes the place of the chosen quality level. Without one the limit goes
    // back to 0, so a value from an earlier configuration does not linger in the screen model.
    if (auto bitrate = activeCustomBitrate(customVideoConfig)) {
        screen.frameQuality = rawValue(FrameQualityType::custom);
        screen.maxCustomBitrate = int32_t(*bitrate);
    } else {
        screen.frameQuality = customVideoConfig.frameQuality;
        screen.maxCustomBitrate = 0;
    }
    screen.renderMode = static_cast<int32_t>(customVideoConfig.renderMode);
    screen.color = customVideoConfig.color.value_or(ColorSettingType::normal);
    screen.useHDR = customVideoConfig.useHDR == HDRSettingType::open;
    screen.resolutionType = resolutionTypeOf(customVideoConfig.resolution);
    Log::verbose("配置 - 页签：resolutionType " + std::to_string(screen.resolutionType));
    // The size is worked out just for a resolution change; other changes send the width and height
    // already in the screen model.
    if (input.userType == ScreenSourceUserType::setResolution) {
        // Kept apart from an empty list: no value means the screen has no resolution list at all.
        std::optional<std::vector<ConnectResolution::Size>> offered;
        if (screen.resolutions) {
            offered.emplace();
            for (const auto& size : *screen.resolutions)
                offered->push_back({size.width, size.height});
        }
        auto window = containerWindowController();
        std::optional<ConnectResolution::Size> saved;
        if (customVideoConfig.resolution)
            saved = ConnectResolution::Size{customVideoConfig.resolution->width, customVideoConfig.resolution->height};
        // If no size comes back, the previous configWidth and configHeight stay in place and are
        // sent again.
        if (auto size =
                ConnectResolution::getSendConfigResolution(saved, {double(screen.initWidth), double(screen.initHeight)},
                                                           window ? window->screen() : std::nullopt, offered)) {
            screen.configWidth = int32_t(size->width);
            screen.configHeight = int32_t(size->height);
        }
    }
    sendConfig(input);
}

void ConnectManager::sendConfig(const ScreenSourceInput& input) {
    auto& model = controlStreamerModel();
    const auto& levels = model.pbRpcManager().serverFeatureList();
    // Without a feature list, or with level 0, the other side gets the plain message further down,
    // which has no answer handler here.
    if (levels && levels->ff_capture_setting() > 0) {
        auto config = std::make_shared<PbRpcRequestConfig>();
        config->timeoutInterval = 30;
        std::weak_ptr<ConnectManager> weak = weak_from_this();
        model.pbRpcManager()
            .request(PbApi::captureSetting(currentScreenInfo->captureSettingRequest()), config)
            .observe([weak, input](const Promise<VexoPb_RpcResponse>::Result& result) {
                auto self = weak.lock();
                if (!self)
                    return;
                if (result.index() == 0) {
                    self->handleCaptureSettingAnswer(input, std::get<0>(result));
                    return;
                }
                // A request that could not be sent is left out of this log line; other RPC errors
                // are logged with their code.
                if (const PbApiError* failure = PbApiError::from(std::get<1>(result));
                    failure && failure->kind() != PbApiError::Case::sendFailed)
                    Log::info("控制页-配置：rpc-发送报错-" + std::to_string(failure->errorCode()));
            });
        return;
    }
    auto events = controlEventManager();
    if (!events)
        return;
    VexoPb_Message message;
    *message.mutable_capture_config() = currentScreenInfo->captureConfig();
    if (const std::string text = PbRendering::json(message); !text.empty())
        Log::info("控制页-配置：发送内容-" + text);
    // The event manager builds the message that is actually sent; the log line above shows the
    // content before that step.
    const VexoPb_Message stamped = events->makeMessage(message);
    std::string bytes;
    if (stamped.SerializeToString(&bytes))
        (void)events->sendPbTextData(bytes);
}

// An answer of another kind is ignored. An empty error list still goes to the model, so it also
// learns of a change that went through.
void ConnectManager::handleCaptureSettingAnswer(const ScreenSourceInput& input, const VexoPb_RpcResponse& response) {
    if (!response.has_capture_setting())
        return;
    const auto& errors = response.capture_setting().errors();
    std::string printed;
    for (const auto& error : errors)
        printed += "[" + std::to_string(error.error_code()) + " " + error.error_detail() + "]";
    Log::info("控制页-配置：rpc-发送结果-" + printed);
    controlStreamerModel().handleVirtualDisplayResult(input, errors);
    if (input.userType == ScreenSourceUserType::setColor) {
        for (const auto& error : errors)
            showColorErrorToast(error);
    }
}

// Shows at most one toast, for error -6 with a readable JSON detail. The code inside that detail
// picks the text, not the outer one.
void ConnectManager::showColorErrorToast(const VexoPb_Error& error) {
    if (error.error_code() != -6)
        return;
    auto detail = json::decode<PbErrorDetail>(error.error_detail());
    if (!detail || !detail->errorCode)
        return;
    const int64_t code = *detail->errorCode;
    std::optional<std::string> key;
    if (code == 5)
        key = "Control.Menu.VideoColor.tureColor.close";
    else if (code == 0)
        key = "Control.Menu.VideoColor.tureColor.open";
    // Codes 1 to 4 get a text only when no frame quality limits were negotiated. With limits
    // present, code 2 leaves key empty and no toast appears, while codes 0 and 5 keep their text
    // either way.
    const auto& negotiated = controlStreamerModel().negotiateInfo;
    if (!negotiated || negotiated->maxFrameQualityInfos.empty()) {
        if (code == 3 || code == 4)
            key = "Control.Menu.VideoColor.tureColor.error3";
        else if (code == 2)
            key = "Control.Menu.VideoColor.tureColor.error2";
        else if (code == 1)
            key = "Control.Menu.VideoColor.tureColor.error1";
    }
    auto window = containerWindowController();
    if (!key || !window || window->contentPage() != ControlDeviceWindowing::ContentPage::controlPage)
        return;
    window->showToast(LocalizedTable::text(*key), ControlDeviceWindowing::ToastLevel::noIcon, 1, 80);
}

void ConnectManager::restartTipSampling() {
    controlStreamerModel().recordTip().firstRecordTime = Clock::current().wallTime();
}

// An id that is not in the list changes nothing: no new sampling period, no new current screen and
// nothing sent.
void ConnectManager::switchToScreen(std::int32_t screenId) {
    auto& screens = controlStreamerModel().screenInfos;
    auto found = std::find_if(screens.begin(), screens.end(), [&](const auto& s) { return s->screenId == screenId; });
    if (found == screens.end())
        return;
    restartTipSampling();
    // Must be set before updateConfig, which writes the settings into the current screen and sends
    // that one.
    currentScreenInfo = *found;
    updateConfig({ScreenSourceUserType::setScreen, ScreenSourceModelConfigFlag::screenId});
}

void ConnectManager::switchScreenByShortcut(bool next) {
    restartTipSampling();
    auto& screens = controlStreamerModel().screenInfos;
    if (screens.size() < 2)
        return;
    auto found = std::find_if(screens.begin(), screens.end(),
                              [&](const auto& s) { return s->screenId == currentScreenInfo->screenId; });
    // A current screen that has left the list counts as the first, so "next" then goes to the
    // second entry.
    const size_t index = found == screens.end() ? 0 : size_t(found - screens.begin());
    const size_t last = screens.size() - 1;
    // Wraps at both ends. With three screens, next from index 2 gives 0 and previous from index 0
    // gives 2. The size test above guarantees two entries, so last is at least 1.
    const size_t target = next ? (index == last ? 0 : index + 1) : (index == 0 ? last : index - 1);
    currentScreenInfo = screens[target];
    updateConfig({ScreenSourceUserType::setScreen, ScreenSourceModelConfigFlag::screenId});
}

// Moves a configuration with quality 1 to a custom bitrate of 1. A second call does nothing,
// because startCustomBitrate is then already true.
void ConnectManager::migrateFastQualityToCustomBitrate() {
    if (customVideoConfig.startCustomBitrate.value_or(false) || customVideoConfig.frameQuality != 1)
        return;
    customVideoConfig.startCustomBitrate = true;
    customVideoConfig.customBitrateValue = 1;
    const std::string key = deviceKey();
    // The stored entry is changed field by field instead of being overwritten from memory, so
    // unsaved settings do not slip into storage. A device without an entry does not get one.
    if (auto stored = CustomVideoConfigStore::entry(key)) {
        stored->startCustomBitrate = true;
        stored->customBitrateValue = 1;
        CustomVideoConfigStore::store(key, *stored);
    }
}
