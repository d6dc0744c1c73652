#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Clock.h"
#include "Platform/MainQueueDriver.h"

// The main queue of tests: nothing runs until the test drains it or advances its manual clock.
class TestMainLoop final : public MainQueueDriver {
public:
    // The constructing thread counts as the main thread.
    TestMainLoop();
    ~TestMainLoop() override;

    void post(Task task) override;
    void postAfter(double seconds, Task task) override;
    Clock& clock() override { return clock_; }
    bool isMainThread() const override { return std::this_thread::get_id() == mainThread_; }

    ManualClock& manualClock() { return clock_; }

    // Runs ready work, including work that it posts, until none is left. Returns how many tasks ran.
    size_t drain();
    // Moves the clock forward, running what falls due in deadline order, then submission order. Returns how many
    // timed tasks fell due.
    size_t advance(double seconds);
    // For work that finishes on other threads: drains and waits for posts (real time, no clock movement) until
    // the predicate holds or the limit passes. Returns the predicate's last answer. A limit of a second or more is
    // a bound that only keeps a broken run from hanging: it is stretched by the run's factor
    // (VELKOR_TEST_WAIT_SCALE, which the sanitizer runs set) and by the machine's load beyond its cores.
    bool runUntil(const std::function<bool()>& predicate,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

    [[nodiscard]] size_t pendingTimers() const;
    [[nodiscard]] size_t pendingTasks() const;

private:
    struct Timed {
        double deadline;
        uint64_t sequence;
        Task task;
    };

    ManualClock clock_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Task> ready_;
    std::vector<Timed> timers_;
    uint64_t nextSequence_ = 0;
};
