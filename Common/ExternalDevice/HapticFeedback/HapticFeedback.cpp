/*
 * Drives the two rumble motors of one controller. vibration records a strength and an end time for
 * each handle through set, then apply sends both motors to the platform in one call. initEngine
 * has to supply the controller first, since until then apply finds nothing to drive. closeFeedback
 * stops the motors, and later requests are ignored until initEngine is called again.
 */
#include "Common/ExternalDevice/HapticFeedback/HapticFeedback.h"

#include "Common/Log/Log.h"
#include "Extension/Double+Text.h"
#include "Platform/Clock.h"
#include "Platform/GameControllers.h"

#include <algorithm>
#include <cmath>

struct HapticFeedback::State {
    // A weak reference does not keep the controllers object alive; once it is gone, apply and
    // closeFeedback skip the platform call.
    std::weak_ptr<GameControllers> controllers;
    int controllerId = -1;
    bool closed = false;
    Handle left;
    Handle right;
};

HapticFeedback::HapticFeedback() : state_(std::make_shared<State>()) {}
HapticFeedback::~HapticFeedback() = default;

void HapticFeedback::initEngine(std::weak_ptr<GameControllers> controllers, int controllerId) {
    state_->controllers = std::move(controllers);
    state_->controllerId = controllerId;
    state_->closed = false;
}

void HapticFeedback::set(Handle& handle, int64_t strength, const char* name) {
    if (strength < 1) {
        // Only the left motor's stop is told: the right one stops unnamed.
        if (&handle == &state_->left)
            Log::verbose(std::string("手柄震动-停止震动-") + name);
        // engaged stays set on a stop, so closeFeedback still names a motor that has played since
        // the last close.
        handle.strength = 0;
        handle.endTime = 0;
        return;
    }
    // A request of 300 plays as 255, while the log line below shows the 300 that was asked for.
    handle.strength = std::min<int64_t>(strength, 255);
    handle.endTime = Clock::current().now() + kPlayDuration;
    handle.engaged = true;
    Log::verbose(std::string("手柄震动-发起震动-") + name + ": " + std::to_string(strength) +
                 "-sharpnessValue: " + shortestText(double(float(strength) / 255.0f)));
}

void HapticFeedback::vibration(int64_t leftMotor, int64_t rightMotor) {
    if (state_->closed)
        return;
    set(state_->left, leftMotor, "leftMotor");
    set(state_->right, rightMotor, "rightMotor");
    apply();
}

void HapticFeedback::apply() {
    auto& state = *state_;
    auto controllers = state.controllers.lock();
    if (!controllers || !controllers->hasRumble(state.controllerId))
        return;
    const double now = Clock::current().now();
    // A stopped handle has no time left; one whose end has passed gives a negative number, which
    // is treated like 0 below.
    auto remaining = [now](const Handle& handle) { return handle.strength > 0 ? handle.endTime - now : 0.0; };
    const double left = remaining(state.left);
    const double right = remaining(state.right);
    const auto strength = [](const Handle& handle, double left) {
        // Multiplying by 257 spreads 0…255 over the full 16-bit range, as 255 * 257 = 65535. Here
        // left means the seconds remaining for the given handle, not the left motor.
        return static_cast<uint16_t>(left > 0 ? handle.strength * 257 : 0);
    };
    const double longest = std::max(left, right);
    // Both motors share one duration, so the longer one counts. Rounding up keeps a short
    // remainder from becoming 0: 0.0004 s gives 1 ms.
    const auto milliseconds = static_cast<uint32_t>(std::ceil(std::max(0.0, longest) * 1000));
    if (!controllers->rumble(state.controllerId, strength(state.left, left), strength(state.right, right),
                             milliseconds))
        Log::verbose("手柄震动-启动游玩者-失败-controller " + std::to_string(state.controllerId) +
                     " refused the rumble");
    Log::verbose("手柄震动-启动游玩者");
}

void HapticFeedback::closeFeedback() {
    auto& state = *state_;
    for (const auto& [handle, name] : {std::pair{&state.left, "leftMotor"}, std::pair{&state.right, "rightMotor"}})
        if (handle->engaged)
            Log::verbose(std::string("手柄震动-关闭所有引擎-") + name);
    // This has to come before the handles are reset, because their strengths decide whether a stop
    // is sent.
    if (auto controllers = state.controllers.lock(); controllers && (state.left.strength || state.right.strength))
        controllers->rumble(state.controllerId, 0, 0, 0);
    state.left = {};
    state.right = {};
    state.closed = true;
}
