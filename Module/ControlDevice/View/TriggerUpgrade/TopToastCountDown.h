#pragma once

#include <functional>
#include <memory>

class Timer;

// The count-down of the restart-and-update toast: 9 at once, one less each second down to 0, and the toast gone
// at the tick after. One count-down at a time. Main thread, on the dispatch clock.
class TopToastCountDown final {
public:
    static constexpr int kTicks = 10;

    TopToastCountDown();
    ~TopToastCountDown();
    TopToastCountDown(const TopToastCountDown&) = delete;
    TopToastCountDown& operator=(const TopToastCountDown&) = delete;

    // Shows the seconds left.
    std::function<void(int seconds)> setSeconds;
    // Takes the toast away at the end of the count-down.
    std::function<void()> remove;

    [[nodiscard]] bool isRunning() const;
    // False when a count-down already runs.
    bool start();
    // Ends the count-down where it is (the toast removes itself).
    void stop();

private:
    void tick();

    std::unique_ptr<Timer> timer_;
    int ticks_ = 0;
};
