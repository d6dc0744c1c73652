/*
 * Switches game mode on and off for one control window and puts the pointer back when the mode
 * ends. Entering and leaving mirror each other: mouse listening, toast, the stored video config,
 * the LocalMouse state, a report, then the cursor. The page's config flag willCursorCapture tells
 * whether the mode is already on. The handle functions at the end go through runRestore, which
 * consumes a pending LocalMouse flag and calls one of the two switches.
 */
#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventPage.h"
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"
#include "Platform/CursorControl.h"
#include "Resources/LocalizedTable.h"

#include <sstream>

namespace {

constexpr double kToastSeconds = 2;
constexpr double kToastOffset = 80;

template <class... Parts> std::string joined(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Replaces the device's whole entry in the stored map, or adds one, so the page's config has to be
// changed before this is called.
void storeVideoConfig(ControlEventPage& page, const CustomVideoConfig& config) {
    const std::string key = page.deviceKey();
    KeyValueStorageManager::shared().customVideoConfig.modify([&](auto& configs) { configs[key] = config; });
}

} // namespace

void ControlEventManager::enterGameMode(bool isAuto, bool needToast, bool needUpdateConfig) {
    ControlEventPage* page = containerViewController_;
    CustomVideoConfig* config = page ? page->customVideoConfig() : nullptr;
    // Only a page with a config can detect a repeated call; without one the steps below run each
    // time.
    if (config && config->willCursorCapture) {
        Log::verbose("控制页-鼠标-LocalMouse-进入游戏模式-重复了");
        return;
    }
    IOKitForPointManager::shared().startListening();
    if (needToast && page && page->hasView())
        page->showToast(LocalizedTable::text("Control.Menu.onGameMode.toast"), kToastSeconds, kToastOffset);
    // The flag is set before the store, and the store comes before the page's update. The config
    // is saved even when needUpdateConfig is false.
    if (config) {
        config->willCursorCapture = true;
        storeVideoConfig(*page, *config);
        if (needUpdateConfig)
            page->updateCursorCaptureConfig();
    }
    const auto type = isAuto ? InGameModeType::inGameModeByAuto : InGameModeType::inGameModeByUser;
    Log::verbose(joined("控制页-鼠标-LocalMouse-进入游戏模式-", caseName(type)));
    if (page)
        page->localMouse().updateGameModeType(type);
    reportGameMode("open");
    if (auto cursor = installedCursorControl()) {
        cursor->hideCursor();
        cursor->setDetached(true);
    }
}

void ControlEventManager::exitGameMode(bool isAuto, bool needToast, bool needUpdateConfig,
                                       std::optional<Ruvane::Point> fixPointPercent) {
    ControlEventPage* page = containerViewController_;
    CustomVideoConfig* config = page ? page->customVideoConfig() : nullptr;
    if (config && !config->willCursorCapture) {
        Log::verbose("控制页-鼠标-LocalMouse-退出游戏模式-重复了");
        return;
    }
    IOKitForPointManager::shared().stopListening();
    if (needToast && page && page->hasView())
        page->showToast(LocalizedTable::text("Control.Menu.unGameMode.toast"), kToastSeconds, kToastOffset);
    if (config) {
        config->willCursorCapture = false;
        storeVideoConfig(*page, *config);
        if (needUpdateConfig)
            page->updateCursorCaptureConfig();
    }
    const auto type = isAuto ? InGameModeType::exitGameModeByAuto : InGameModeType::exitGameModeByUser;
    Log::verbose(joined("控制页-鼠标-LocalMouse-退出游戏模式-", caseName(type)));
    if (page)
        page->localMouse().updateGameModeType(type);
    reportGameMode("close");
    // The order is reattach, move, show: the move is posted while the cursor is still hidden, so
    // it does not first show at its old place.
    auto cursor = installedCursorControl();
    if (cursor)
        cursor->setDetached(false);
    updateCursorPosition(fixPointPercent);
    if (cursor)
        cursor->showCursor();
}

// Turns a fraction of the picture into a screen point and posts a move there. With percent
// 0.5/0.5, scale 2, offsets 200/0, a 1000x600 remote size, a window at 100,50 and a screen height
// of 1000, the bars are 100/0, the point in the view is 500,300 and the target is 600,650.
void ControlEventManager::updateCursorPosition(std::optional<Ruvane::Point> percent) {
    // Exactly 0,0 counts as no point; a single zero coordinate is still used.
    if (!percent || (percent->x == 0 && percent->y == 0) || !containerViewController_)
        return;
    auto geometry = containerViewController_->exitGameModeGeometry();
    if (!geometry || geometry->windowFrame.width == 0 || geometry->windowFrame.height == 0 ||
        geometry->remoteFrameSize.width == 0 || geometry->remoteFrameSize.height == 0)
        return;
    constexpr std::string_view kPrefix = "控制页-鼠标-LocalMouse-退出游戏模式-有点，";
    Log::verbose(joined(kPrefix, "百分比-", percent->x, "-", percent->y));

    // The offsets are divided by the backing scale to match the window's units; a scale of zero or
    // less falls back to 1.
    const double scale = geometry->backingScaleFactor > 0 ? geometry->backingScaleFactor : 1.0;
    const double left = geometry->streamerOffsetLeft / scale;
    const double top = geometry->streamerOffsetTop / scale;
    Log::verbose(joined(kPrefix, "记录黑边-", left, "-", top));

    const Ruvane::Size remote = geometry->remoteFrameSize;
    // The bar lies on both sides, so it is taken off twice for the picture's width and added back
    // once for the point: (1000 - 200) * 0.5 = 400, plus 100 gives 500.
    const double offsetX = (remote.width - 2 * left) * percent->x;
    const double offsetY = (remote.height - 2 * top) * percent->y;
    const Ruvane::Point point{left + offsetX, top + offsetY};
    containerViewController_->localMouse().currentExitGameModePosition = point;
    Log::verbose(joined(kPrefix, "视频相关-换算X-", offsetX, "-换算Y", offsetY, "-加回去的点", point.x, ",", point.y));

    const Ruvane::Rect& frame = geometry->windowFrame;
    const double pictureTop = frame.y + remote.height;
    Log::verbose(joined(kPrefix, "视频最高点-", pictureTop));
    // Window frames count up from the bottom of the screen, the target down from its top. In the
    // example the picture's top is 50 + 600 = 650, which becomes 1000 - 650 = 350.
    const double flippedTop = geometry->screenHeight - pictureTop;
    Log::verbose(joined(kPrefix, "屏幕原点-", frame.x, "-", flippedTop));
    const CursorControl::Point target{frame.x + point.x, flippedTop + point.y};
    Log::verbose(joined(kPrefix, "最后的点-", target.x, "-", target.y));
    if (auto cursor = installedCursorControl())
        cursor->postMouseMoved(target);
    Log::verbose(joined(kPrefix, "发送事件"));
}

// Runs one pending restore, picked by a pointer to the LocalMouse flag that asks for it.
void ControlEventManager::runRestore(bool LocalMouse::*flag, std::string_view reason) {
    ControlEventPage* page = containerViewController_;
    if (!page)
        return;
    LocalMouse& mouse = page->localMouse();
    if (!(mouse.*flag) || !page->hasView())
        return;
    // A refusal leaves the flag set, so a later call can try again.
    if (!mouse.canbeRestored([page] { return page->pointerOverInputView(); }))
        return;
    // Cleared before the switch, so one request leads to one restore.
    mouse.*flag = false;
    constexpr std::string_view kPrefix = "控制页-鼠标-LocalMouse-恢复-";
    if (mouse.isHideCursor) {
        Log::verbose(joined(kPrefix, reason, "，要调用进入游戏模式"));
        enterGameMode(true, false, false);
    } else {
        Log::verbose(joined(kPrefix, reason, "，要调用退出游戏模式"));
        exitGameMode(true, false, false, std::nullopt);
    }
    // Applied after the switch, and also when that switch returned early because the mode was
    // already right.
    if (auto cursor = mouse.getCursorFromData()) {
        Log::verbose(joined(kPrefix, reason, "，有鼠标设置了-", cursor->hotSpot.x, ",", cursor->hotSpot.y));
        page->setInputViewCursor(*cursor);
    }
}

// This and the four handlers below differ only in the flag they consume and the word they log;
// with the flag unset they do nothing.
void ControlEventManager::handleDidResignKey() {
    runRestore(&LocalMouse::needHandleControlWindowDidResignKey, "失焦恢复");
}
void ControlEventManager::handleUserUnlockGameMode() {
    runRestore(&LocalMouse::needHandleUserUnlockGameMode, "解锁恢复");
}
void ControlEventManager::handleFloatingBallAction() {
    runRestore(&LocalMouse::needHandleFloatingBallAction, "悬浮球操作");
}
void ControlEventManager::handleRecordTipAction() {
    runRestore(&LocalMouse::needHandleRecordTipAction, "延迟提示操作");
}
void ControlEventManager::handleInvalidRegion() {
    runRestore(&LocalMouse::needHandleInvalidRegion, "无效区域");
}
