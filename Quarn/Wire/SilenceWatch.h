#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace quarn::wire {

// How long a link has heard nothing from its other end. It is checked once per tick; a check that comes far later
// than its tick means this process itself did not run meanwhile (stopped, or the machine asleep), and that time is
// not the other end's silence: it counts from the late check on. Heard on one thread, checked on another.
class SilenceWatch final {
public:
    using Clock = std::chrono::steady_clock;

    SilenceWatch(std::chrono::milliseconds tick, Clock::time_point now) : tick_(tick) {
        heard(now);
        lastCheck_.store(count(now));
    }

    void heard(Clock::time_point now) { lastHeard_.store(count(now)); }

    // The silence as of now, after discounting a pause of this process since the last check.
    std::chrono::milliseconds check(Clock::time_point now) {
        const int64_t at = count(now);
        const int64_t previous = lastCheck_.exchange(at);
        if (at - previous > frozenGap())
            lastHeard_.store(at);
        return silence(now);
    }

    [[nodiscard]] std::chrono::milliseconds silence(Clock::time_point now) const {
        const int64_t quiet = count(now) - lastHeard_.load();
        return std::chrono::milliseconds(quiet > 0 ? quiet : 0);
    }

private:
    static int64_t count(Clock::time_point at) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    }
    // A tick late by more than a tick or a second, whichever is longer.
    [[nodiscard]] int64_t frozenGap() const {
        const int64_t tick = tick_.count();
        return tick + (tick > 1000 ? tick : 1000);
    }

    const std::chrono::milliseconds tick_;
    std::atomic<int64_t> lastHeard_{0};
    std::atomic<int64_t> lastCheck_{0};
};

} // namespace quarn::wire
