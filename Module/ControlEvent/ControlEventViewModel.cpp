#include "Module/ControlEvent/ControlEventViewModel.h"

#include "Common/Log/Log.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Extension/Double+Text.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventPage.h"
#include "Module/ControlEvent/ControlEventTimer.h"
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"

#include <cmath>
#include <cstdio>

// What the raw pointer's thread may reach: whether raw deltas are used, and the view model while it lives (read
// and cleared on the main thread only).
struct ControlEventViewModel::Shared {
    std::atomic<bool> canUseIOKit{true};
    ControlEventViewModel* owner = nullptr;
};

namespace {

constexpr double kMoveInterval = 0.005;
constexpr double kFallbackDelay = 0.5;
constexpr double kPinchStep = 70;
constexpr int64_t kPinchMultiplier = 12;
constexpr double kOffsetEpsilon = 1e-6;

Ruvane::Point withOffset(Ruvane::Point location, Ruvane::Point offset) {
    if (std::fabs(offset.x) < kOffsetEpsilon && std::fabs(offset.y) < kOffsetEpsilon)
        return location;
    return {location.x + offset.x, location.y + offset.y};
}

std::string twoDecimals(double value) {
    return fixedText(value, 2);
}

int indexOfButtonNumber(int buttonNumber) {
    switch (buttonNumber) {
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return -1;
    }
}

} // namespace

ControlEventViewModel::ControlEventViewModel() : shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

ControlEventViewModel::~ControlEventViewModel() {
    shared_->owner = nullptr;
    cancelDelayItem();
}

bool ControlEventViewModel::canUseIOKit() const {
    return shared_->canUseIOKit.load();
}

bool ControlEventViewModel::hasPendingFallback() const {
    return delayItem_ != nullptr;
}

void ControlEventViewModel::installRawDeltaHandler() {
    std::weak_ptr<Shared> weak = shared_;
    IOKitForPointManager::shared().setMouseEventHandler([weak](int64_t dx, int64_t dy) {
        auto shared = weak.lock();
        if (!shared || !shared->canUseIOKit.load())
            return;
        // The reading thread waits for the send; the main thread never waits for it, so this cannot lock.
        DispatchQueue::main().sync([shared, dx, dy] {
            if (auto* owner = shared->owner) {
                owner->cancelDelayItem();
                owner->sendRelativeMove(dx, dy);
            }
        });
    });
}

void ControlEventViewModel::handleIOKitMouseDelta(int64_t dx, int64_t dy) {
    if (!shared_->canUseIOKit.load())
        return;
    auto shared = shared_;
    DispatchQueue::main().sync([shared, dx, dy] {
        if (auto* owner = shared->owner) {
            owner->cancelDelayItem();
            owner->sendRelativeMove(dx, dy);
        }
    });
}

// --- Buttons.

void ControlEventViewModel::mouseDown(Ruvane::Point location, double eventTime, bool pointerOverView) {
    if (!pointerOverView || !controlEventManager_)
        return;
    controlEventManager_->syncLocalModifierKeys();
    handleMouseMove(location, eventTime, {});
    controlEventManager_->sendMouseButton(0, true);
    if (auto* page = containerViewController_) {
        page->hideConnectStateInfo();
        LocalMouse& mouse = page->localMouse();
        mouse.isControlOpenMenu = false;
        if (!mouse.needHandleUserUnlockGameMode)
            mouse.needHandleFloatingBallAction = true;
        page->noActionForFloatingBall();
    }
    controlEventManager_->handleDidResignKey();
    controlEventManager_->handleFloatingBallAction();
    controlEventManager_->handleUserUnlockGameMode();
    controlEventManager_->handleRecordTipAction();
}

void ControlEventViewModel::rightMouseDown(Ruvane::Point pointerLocation, Ruvane::Size bounds, bool pointerOverView) {
    if (!pointerOverView || !controlEventManager_)
        return;
    needSendMouseMove(pointerLocation, bounds);
    controlEventManager_->syncLocalModifierKeys();
    controlEventManager_->sendMouseButton(1, true);
}

void ControlEventViewModel::otherMouseDown(int buttonNumber, bool pointerOverView) {
    if (!pointerOverView || !controlEventManager_)
        return;
    controlEventManager_->syncLocalModifierKeys();
    const int index = indexOfButtonNumber(buttonNumber);
    if (index >= 0)
        controlEventManager_->sendMouseButton(index, true);
}

void ControlEventViewModel::mouseUp(int index, bool pointerOverView) {
    if (!controlEventManager_)
        return;
    // A button pressed in the view and released outside it is still released.
    const int64_t code = ControlEventManager::mouseButtonCode(index);
    if (pointerOverView || controlEventManager_->heartBetaTimer().containsMouseKey(code))
        controlEventManager_->sendMouseButton(index, false);
}

void ControlEventViewModel::otherMouseUp(int buttonNumber, bool pointerOverView) {
    const int index = indexOfButtonNumber(buttonNumber);
    if (index >= 0)
        mouseUp(index, pointerOverView);
}

// --- Moves.

void ControlEventViewModel::mouseDragged(Ruvane::Point location, double eventTime, Ruvane::Point delta,
                                         bool pointerOverView) {
    if (!pointerOverView || !controlEventManager_)
        return;
    controlEventManager_->syncLocalModifierKeys();
    handleMouseMove(location, eventTime, delta);
}

void ControlEventViewModel::mouseMoved(Ruvane::Point location, double eventTime, Ruvane::Point delta,
                                       bool pointerOverView) {
    if (!pointerOverView)
        return;
    constexpr std::string_view kPrefix = "控制页-鼠标-LocalMouse-退出游戏模式-有点，视频相关-";
    std::string last(kPrefix);
    last.append("最后-").append(twoDecimals(location.x)).append(",").append(twoDecimals(location.y));
    Log::verbose(last);
    ControlEventPage* page = containerViewController_;
    std::optional<Ruvane::Point>* exitPosition = page ? &page->localMouse().currentExitGameModePosition : nullptr;
    if (!exitPosition || !*exitPosition) {
        Log::verbose(std::string(kPrefix) + "正常发送");
        handleMouseMove(location, eventTime, delta);
    } else {
        const std::string storedX = twoDecimals((*exitPosition)->x), storedY = twoDecimals((*exitPosition)->y);
        const std::string x = twoDecimals(location.x), y = twoDecimals(location.y);
        Log::verbose(std::string(kPrefix) + "比较-" + storedX + "-" + x + "-" + storedY + "-" + y);
        if (storedX == x && storedY == y) {
            // The move that placed the pointer when game mode ended.
            Log::verbose(std::string(kPrefix) + "比较-相同不发");
            exitPosition->reset();
        } else {
            Log::verbose(std::string(kPrefix) + "比较-不同要发");
            handleMouseMove(location, eventTime, delta);
        }
    }
    if (auto* manager = controlEventManager_) {
        manager->handleInvalidRegion();
        manager->handleDidResignKey();
        manager->handleFloatingBallAction();
        manager->handleRecordTipAction();
    }
}

void ControlEventViewModel::handleMouseMove(Ruvane::Point location, double eventTime, Ruvane::Point delta) {
    ControlEventPage* page = containerViewController_;
    if (!page || !controlEventManager_)
        return;
    if (page->localMouse().inGameMode()) {
        if (shared_->canUseIOKit.load()) {
            // Raw deltas carry the movement; fall back to window deltas when none came for half a second.
            const double now = Clock::current().wallTime();
            if ((lastRelativeMoveTimeInterval_ == 0 || now - lastRelativeMoveTimeInterval_ > kFallbackDelay) &&
                !delayItem_) {
                auto item = std::make_shared<bool>(false);
                delayItem_ = item;
                std::weak_ptr<Shared> weak = shared_;
                DispatchQueue::main().asyncAfter(kFallbackDelay, [weak, item] {
                    auto shared = weak.lock();
                    if (!shared || *item || !shared->owner)
                        return;
                    shared->owner->fallBackToWindowDeltas();
                });
            }
            return;
        }
        sendRelativeMove(static_cast<int64_t>(std::ceil(delta.x)), static_cast<int64_t>(std::ceil(delta.y)));
        return;
    }
    cancelDelayItem();
    shared_->canUseIOKit.store(true);
    if (eventTime - lastMoveTimeInterval_ < kMoveInterval)
        return;
    lastMoveTimeInterval_ = eventTime;
    const auto point = withOffset(location, ofsetForScrollView);
    (void)controlEventManager_->sendMouseMoveAbsolute(point.x, point.y);
}

void ControlEventViewModel::cancelDelayItem() {
    if (delayItem_) {
        *delayItem_ = true;
        delayItem_.reset();
    }
}

void ControlEventViewModel::fallBackToWindowDeltas() {
    delayItem_.reset();
    Log::info("降级鼠标处理到CGevent");
    shared_->canUseIOKit.store(false);
}

int64_t ControlEventViewModel::gameModeMouseSpeed() const {
    constexpr int64_t kDefaultSpeed = 5;
    ControlEventPage* page = containerViewController_;
    if (!page || !page->customVideoConfig())
        return kDefaultSpeed;
    const auto speeds = KeyValueStorageManager::shared().gameModeMouseSpeed.get();
    auto found = speeds.find(page->deviceKey());
    return found == speeds.end() ? kDefaultSpeed : found->second;
}

void ControlEventViewModel::sendRelativeMove(int64_t dx, int64_t dy) {
    if (!controlEventManager_)
        return;
    const double now = Clock::current().wallTime();
    if (now - lastRelativeMoveTimeInterval_ >= kMoveInterval) {
        controlEventManager_->sendMouseMoveRelative(dx + relativeMoveStashX_, dy + relativeMoveStashY_,
                                                    gameModeMouseSpeed());
        relativeMoveStashX_ = 0;
        relativeMoveStashY_ = 0;
        lastRelativeMoveTimeInterval_ = now;
        return;
    }
    relativeMoveStashX_ += dx;
    relativeMoveStashY_ += dy;
}

void ControlEventViewModel::needSendMouseMove(Ruvane::Point pointerLocation, Ruvane::Size bounds,
                                              std::optional<Ruvane::Point> windowLocation) {
    const auto printed = [](Ruvane::Point p) { return "(" + twoDecimals(p.x) + ", " + twoDecimals(p.y) + ")"; };
    Log::info("窗口恢复移动指定位置-鼠标位置：" + printed(windowLocation.value_or(pointerLocation)) +
              "-转化触控位置：" + printed(pointerLocation));
    if (!controlEventManager_ || pointerLocation.x < 0 || pointerLocation.y < 0 || pointerLocation.x >= bounds.width ||
        pointerLocation.y >= bounds.height)
        return;
    const auto point = withOffset(pointerLocation, ofsetForScrollView);
    Log::info("窗口恢复移动指定位置-加上偏移：" + printed(point));
    (void)controlEventManager_->sendMouseMoveAbsolute(point.x, point.y);
}

// --- Wheel and pinch.

void ControlEventViewModel::scrollWheel(double deltaX, double deltaY, bool hasPreciseDeltas) {
    if (!controlEventManager_)
        return;
    controlEventManager_->syncLocalModifierKeys();
    const auto x = static_cast<int64_t>(std::ceil(deltaX));
    const auto y = static_cast<int64_t>(deltaY < 0 ? std::floor(deltaY) : std::ceil(deltaY));
    bool vertical;
    if (std::llabs(x) > std::llabs(y)) {
        vertical = false;
        lastDirectionIsX_ = true;
    } else if (std::llabs(x) < std::llabs(y)) {
        vertical = true;
        lastDirectionIsX_ = false;
    } else {
        vertical = !lastDirectionIsX_;
    }
    const int64_t multiplier = hasPreciseDeltas ? 2 : 120;
    controlEventManager_->sendMouseScroll(vertical, vertical ? 0 : x, vertical ? y : 0, multiplier);
}

void ControlEventViewModel::magnify(GesturePhase phase, double delta) {
    if (!controlEventManager_)
        return;
    switch (phase) {
    case GesturePhase::began:
        trackPadZoom_ = 0;
        controlEventManager_->setPinchControl(true);
        break;
    case GesturePhase::changed:
        trackPadZoom_ += delta;
        if (std::fabs(trackPadZoom_) > kPinchStep) {
            const auto steps = static_cast<int64_t>(std::trunc(trackPadZoom_ / kPinchStep));
            controlEventManager_->sendMouseScroll(true, 0, steps, kPinchMultiplier);
            trackPadZoom_ -= static_cast<double>(steps) * kPinchStep;
        }
        break;
    case GesturePhase::ended:
    case GesturePhase::cancelled:
        controlEventManager_->setPinchControl(false);
        break;
    case GesturePhase::other:
        break;
    }
}
