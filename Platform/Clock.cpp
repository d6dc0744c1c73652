#include "Platform/Clock.h"

#include <chrono>

#include "Platform/MainQueueDriver.h"

namespace {

class SystemClock final : public Clock {
public:
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    double wallTime() const override {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

} // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

Clock& Clock::current() {
    auto driver = currentMainQueueDriver();
    return driver ? driver->clock() : system();
}

void ManualClock::advance(double seconds) {
    if (seconds > 0)
        elapsed_.store(elapsed_.load() + seconds);
}

void ManualClock::setNow(double seconds) {
    if (seconds > elapsed_.load())
        elapsed_.store(seconds);
}
