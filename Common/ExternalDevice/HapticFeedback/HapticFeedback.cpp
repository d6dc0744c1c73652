#include "Common/ExternalDevice/HapticFeedback/HapticFeedback.h"

#include "Common/Log/Log.h"
#include "Platform/Clock.h"
#include "Platform/GameControllers.h"

#include <algorithm>
#include <cmath>

struct HapticFeedback::State {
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
        Log::verbose(std::string("手柄震动-停止震动-") + name);
        handle = {};
        return;
    }
    handle.strength = std::min<int64_t>(strength, 255);
    handle.endTime = Clock::current().now() + kPlayDuration;
    Log::verbose(std::string("手柄震动-发起震动-") + name);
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
    auto remaining = [now](const Handle& handle) { return handle.strength > 0 ? handle.endTime - now : 0.0; };
    const double left = remaining(state.left);
    const double right = remaining(state.right);
    const auto strength = [](const Handle& handle, double left) {
        return static_cast<uint16_t>(left > 0 ? handle.strength * 257 : 0);
    };
    const double longest = std::max(left, right);
    const auto milliseconds = static_cast<uint32_t>(std::ceil(std::max(0.0, longest) * 1000));
    if (!controllers->rumble(state.controllerId, strength(state.left, left), strength(state.right, right),
                             milliseconds))
        Log::verbose("手柄震动-启动游玩者-失败-");
    Log::verbose("手柄震动-启动游玩者");
}

void HapticFeedback::closeFeedback() {
    auto& state = *state_;
    Log::verbose("手柄震动-关闭所有引擎-");
    if (auto controllers = state.controllers.lock(); controllers && (state.left.strength || state.right.strength))
        controllers->rumble(state.controllerId, 0, 0, 0);
    state.left = {};
    state.right = {};
    state.closed = true;
}
