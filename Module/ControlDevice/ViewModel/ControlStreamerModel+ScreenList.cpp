#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/LocalMouse/LocalMouse.h"
#include "Module/ControlDevice/Model/ControlDeviceWindowing.h"
#include "Module/ControlDevice/Model/ControlEventManaging.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Proto/PbRendering.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>

namespace {

constexpr int32_t kAutomaticQuality = 5;
constexpr int64_t kDefaultCustomBitrate = 30;
constexpr int64_t kMaxCustomBitrate = 500;
// U+2006, between a value and its unit.
constexpr const char* kSixPerEmSpace = "\u2006";

std::shared_ptr<ControlDeviceWindowing> controlPageOf(const std::shared_ptr<ConnectManager>& owner) {
    auto window = owner ? owner->containerWindowController() : nullptr;
    if (!window || window->contentPage() != ControlDeviceWindowing::ContentPage::controlPage)
        return nullptr;
    return window;
}

const char* presentationKey(int quality) {
    switch (quality) {
    case vexo_pb::VideoQuality_Fast:
        return "Control.Menu.Quality.Speed.Video.presentation";
    case vexo_pb::VideoQuality_General:
        return "Control.Menu.Quality.Normal.Video.presentation";
    case vexo_pb::VideoQuality_HD:
        return "Control.Menu.Quality.HighDefinition.Video.presentation";
    case vexo_pb::VideoQuality_Bluray:
        return "Control.Menu.Quality.Blue.Video.presentation";
    default:
        return nullptr;
    }
}

} // namespace

void ControlStreamerModel::handleForScreensInfo(const VexoPb_ScreenSources& input) {
    if (const std::string text = PbRendering::text(input); !text.empty())
        Log::verbose("控制页-收到pb数据-screens-" + text);
    Screens screens;
    std::string ids;
    for (const auto& screen : input.screens()) {
        auto model = std::make_shared<ScreenSourceModel>();
        model->update(screen);
        ids += (ids.empty() ? "" : ", ") + std::to_string(model->screenId);
        screens.push_back(std::move(model));
    }
    std::int32_t selected = input.current_screen_id();
    Log::debug("页签 - streamer回调，当前选中的screenID: " + std::to_string(selected) + "，有" +
               std::to_string(screens.size()) + "个屏幕 [" + ids + "]");
    const bool known = std::any_of(screens.begin(), screens.end(),
                                   [selected](const auto& screen) { return screen->screenId == selected; });
    const bool fallBack = !screens.empty() && !known;
    if (fallBack) {
        Log::warning("页签 - streamer回调，当前选中的screenID: " + std::to_string(selected) + "，但是没有这个屏幕");
        selected = screens.front()->screenId;
        Log::warning("页签 - streamer回调，使用第一个屏幕作为默认：" + std::to_string(selected));
    }
    streamerDidUpdateScreenInfos(screens, selected);
    // Switching looks the screen up in the stored list, so it comes after the list is stored.
    if (fallBack) {
        if (auto owner = manager.lock())
            owner->switchToScreen(selected);
    }
}

void ControlStreamerModel::streamerDidUpdateScreenInfos(const Screens& screens, std::int32_t selectedID) {
    screenInfos = orderScreenList(screens, screenInfos);
    auto owner = manager.lock();
    auto page = controlPageOf(owner);
    auto found = std::find_if(screenInfos.begin(), screenInfos.end(),
                              [selectedID](const auto& screen) { return screen->screenId == selectedID; });
    if (!page || found == screenInfos.end())
        return;
    originCurrentScreenInfoIndex = int(found - screenInfos.begin());
    originCurrentScreenInfo = *found;
    owner->currentScreenInfo = *found;
    Log::verbose("配置：收到屏幕信息-屏幕id-" + std::to_string((*found)->screenId) + "-" +
                 std::to_string(rawValue((*found)->screenType)));
    if (!firstUpdateUserConfig) {
        Log::verbose("配置：收到屏幕信息-需要发送配置");
        firstUpdateUserConfig = true;
        owner->migrateFastQualityToCustomBitrate();
        Log::info(std::string("控制页-同步配置-收到屏幕信息-flag:") +
                  (pbRpcManager().serverFeatureList() ? "true" : "false"));
        syncRemoteUserConfigFirstConnect();
    }
    page->updateScreenForMenu();
    page->updateResolutionForMenu();
    page->configTitleBarTabs(selectedID, screenInfos);
    page->updateWindowSizeIfNeed();
    ControlSessionAnalytics::statistics("show_screen_list", {{"count_num", int64_t(screenInfos.size())}});
}

void ControlStreamerModel::handleForSystemCursorChangeAll(const VexoPb_Message& message) {
    if (const std::string text = PbRendering::text(message); !text.empty())
        Log::verbose("控制页-鼠标-pb数据-" + text);
    const bool present = message.has_system_state_change() && message.system_state_change().has_cursor_shape();
    const VexoPb_CursorShape& shape = message.system_state_change().cursor_shape();
    auto owner = manager.lock();
    auto page = controlPageOf(owner);
    LocalMouse* mouse = page ? page->localMouse() : nullptr;
    if (!mouse)
        return;
    const bool hide = present && shape.byte_value().empty() && shape.cursor_type() == -1;
    Log::verbose(hide ? "控制页-鼠标-LocalMouse-所有样式-隐藏图标" : "控制页-鼠标-LocalMouse-所有样式-显示图标");
    mouse->isHideCursor = hide;
    std::weak_ptr<ControlDeviceWindowing> weakPage = page;
    const LocalMouse::PointerTest overInput = [weakPage] {
        auto target = weakPage.lock();
        return target && target->pointerOverInputView();
    };
    auto events = owner->controlEventManager();
    auto leaveGameMode = [&] {
        if (!events)
            return;
        std::optional<Ruvane::Point> fixPoint;
        if (mouse->inGameMode())
            fixPoint = Ruvane::Point{shape.coordinate_x_scale(), shape.coordinate_y_scale()};
        events->exitGameMode(true, false, false, fixPoint);
    };
    bool storeImage = true;
    if (mouse->canInAutoMode(overInput)) {
        if (shape.byte_value().empty()) {
            const CursorType type = cursorTypeFromRaw(shape.cursor_type()).value_or(CursorType::normal);
            Log::verbose("控制页-鼠标-LocalMouse-所有样式-没有自定义图片-" + std::to_string(shape.cursor_type()) + "-" +
                         std::to_string(int64_t(type)));
            if (shape.cursor_type() == -1) {
                Log::verbose("控制页-鼠标-LocalMouse-所有样式-发现需要隐藏鼠标");
                if (events)
                    events->enterGameMode(true, false, false);
            } else {
                Log::verbose("控制页-鼠标-LocalMouse-所有样式-发现需要显示鼠标，但没鼠标数据，用本地的替代");
                leaveGameMode();
                LocalMouseData data;
                data.systemCursor = type;
                mouse->currentCursorData = data;
                storeImage = false;
            }
        } else {
            Log::verbose("控制页-鼠标-LocalMouse-所有样式-使用自定义图片");
            leaveGameMode();
        }
    }
    if (storeImage) {
        LocalMouseData data;
        data.isCustom = true;
        data.imageData = std::vector<uint8_t>(shape.byte_value().begin(), shape.byte_value().end());
        data.posX = shape.pos_x();
        data.posY = shape.pos_y();
        data.width = shape.width();
        data.height = shape.height();
        mouse->currentCursorData = std::move(data);
    }
    if (mouse->canInAutoMode(overInput)) {
        if (auto cursor = mouse->getCursorFromData())
            page->setInputViewCursor(*cursor);
    }
}

void ControlStreamerModel::handleForReportQosStats(const VexoPb_ReportQosStats& input) {
    if (const std::string text = PbRendering::text(input); !text.empty())
        Log::verbose("控制页-收到pb数据-ReportQosStats-" + text);
    auto owner = manager.lock();
    auto page = owner ? owner->containerWindowController() : nullptr;
    const bool automatic = owner && !owner->customVideoConfig.startCustomBitrate.value_or(false) &&
                           owner->customVideoConfig.frameQuality == kAutomaticQuality;
    if (!automatic) {
        Log::debug("自动画质-用户选了其他，需要保证只显示自动");
        if (page)
            page->updateFrameQualityForMenu(std::nullopt);
    } else {
        const int fresh = input.video_quality();
        Log::debug("自动画质-收到被控-" + std::to_string(fresh) + "，当前-" +
                   (reportQosStats ? std::to_string(int(reportQosStats->video_quality())) : std::string("nil")));
        if (!reportQosStats) {
            Log::debug("自动画质-第一次收到-" + std::to_string(fresh));
            if (page)
                page->updateFrameQualityForMenu(fresh);
        } else if (int(reportQosStats->video_quality()) != fresh) {
            Log::verbose("自动画质-当前与被控不一致，用-" + std::to_string(fresh));
            if (page)
                page->updateFrameQualityForMenu(fresh);
        }
    }
    reportQosStats = input;
}

void ControlStreamerModel::resetAutoQualityReport() {
    auto owner = manager.lock();
    if (owner && owner->customVideoConfig.frameQuality == kAutomaticQuality && reportQosStats)
        reportQosStats->set_video_quality(vexo_pb::VideoQuality_UNKNOWN);
}

std::string ControlStreamerModel::qualityFrameDetailText() const {
    auto owner = manager.lock();
    if (!owner)
        return LocalizedTable::text("Control.Menu.Quality.Normal.Video.presentation");
    const CustomVideoConfig& config = owner->customVideoConfig;
    if (config.startCustomBitrate.value_or(false)) {
        int64_t value = kDefaultCustomBitrate;
        if (config.customBitrateValue && *config.customBitrateValue >= 1 &&
            *config.customBitrateValue <= kMaxCustomBitrate)
            value = *config.customBitrateValue;
        return std::to_string(value) + kSixPerEmSpace + "Mbps";
    }
    if (config.frameQuality == kAutomaticQuality) {
        const std::string automatic = LocalizedTable::text("Control.Net.Info.Quality.auto");
        if (reportQosStats) {
            if (const char* key = presentationKey(reportQosStats->video_quality()))
                return LocalizedTable::text(key) + kSixPerEmSpace + automatic;
        }
        return automatic;
    }
    if (config.frameQuality == vexo_pb::VideoQuality_HD)
        return LocalizedTable::text("Control.Menu.Quality.HighDefinition.Video.presentation");
    if (config.frameQuality == vexo_pb::VideoQuality_Bluray)
        return LocalizedTable::text("Control.Menu.Quality.Blue.Video.presentation");
    return LocalizedTable::text("Control.Menu.Quality.Normal.Video.presentation");
}

void ControlStreamerModel::updateFloatingBallMenuPriceScreen() {
    auto owner = manager.lock();
    auto page = controlPageOf(owner);
    if (!page)
        return;
    KeyValueStorageManager::shared().privateScreen.modify([&](auto& values) { values[owner->deviceKey()] = false; });
    Log::verbose("菜单-刷新整个菜单-隐私屏");
    page->refreshOpenMenu();
}
