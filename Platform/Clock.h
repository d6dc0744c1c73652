#pragma once

#include <atomic>

// Time as the dispatch layer sees it. Every delay, timer and time-out reads the clock of the installed main-queue
// driver, so tests move time by hand instead of sleeping.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds on a monotonic scale; only differences mean anything.
    [[nodiscard]] virtual double now() const = 0;
    // Seconds since 1970-01-01 UTC.
    [[nodiscard]] virtual double wallTime() const = 0;

    static Clock& system();
    // The clock of the installed main-queue driver.
    static Clock& current();
};

class ManualClock final : public Clock {
public:
    // 2026-01-01T00:00:00Z: a fixed, ordinary date so calendar logic in tests is reproducible.
    static constexpr double kDefaultWallStart = 1767225600.0;

    explicit ManualClock(double wallStart = kDefaultWallStart) : wallStart_(wallStart) {}

    double now() const override { return elapsed_.load(); }
    double wallTime() const override { return wallStart_.load() + elapsed_.load(); }

    // Moves both scales forward; a negative step is ignored (monotonic time never goes back).
    void advance(double seconds);
    void setNow(double seconds);
    void setWallStart(double seconds) { wallStart_.store(seconds); }

private:
    std::atomic<double> wallStart_;
    std::atomic<double> elapsed_{0.0};
};
