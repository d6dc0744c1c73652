#pragma once

#include <cstdint>
#include <memory>

class GameControllers;

// Rumble of one controller. The remote side asks for a strength per handle (0…255); each non-zero strength plays
// for half a second unless renewed or stopped. The platform sets both motors in one call, so each handle's
// strength and end are kept and both are sent on every change. Main thread.
class HapticFeedback final {
public:
    static constexpr double kPlayDuration = 0.5;

    HapticFeedback();
    ~HapticFeedback();
    HapticFeedback(const HapticFeedback&) = delete;
    HapticFeedback& operator=(const HapticFeedback&) = delete;

    void initEngine(std::weak_ptr<GameControllers> controllers, int controllerId);
    // Strengths outside 0…255 are held to that range.
    void vibration(int64_t leftMotor, int64_t rightMotor);
    void closeFeedback();

private:
    struct Handle {
        int64_t strength = 0;
        double endTime = 0;
        // Started since the last close: closing names it.
        bool engaged = false;
    };
    struct State;
    void set(Handle& handle, int64_t strength, const char* name);
    void apply();

    std::shared_ptr<State> state_;
};
