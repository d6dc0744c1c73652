#pragma once

#include "Platform/Clock.h"
#include "Platform/MainQueueDriver.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The main queue of the DevService program: its main thread runs posted work and timers in real time until it is
// told to stop. The simulated devices schedule their pushes on it.
class DevServiceMainLoop final : public MainQueueDriver {
public:
    // The constructing thread is the main thread; the clock is the system's unless one is given.
    explicit DevServiceMainLoop(Clock& clock = Clock::system());
    ~DevServiceMainLoop() override;
    DevServiceMainLoop(const DevServiceMainLoop&) = delete;
    DevServiceMainLoop& operator=(const DevServiceMainLoop&) = delete;

    void post(Task task) override;
    void postAfter(double seconds, Task task) override;
    Clock& clock() override { return clock_; }
    [[nodiscard]] bool isMainThread() const override { return std::this_thread::get_id() == mainThread_; }

    // Runs work as it comes until `stop` answers true; `stop` is asked at least every `pollSeconds` (a signal
    // handler can only set a flag).
    void run(const std::function<bool()>& stop, double pollSeconds = 0.1);
    // Runs the ready work and the timers due by the clock, including what they post; returns how many tasks ran.
    std::size_t runReady();

private:
    struct Timed {
        double deadline;
        uint64_t sequence;
        Task task;
    };
    // Under the lock: the next task to run now, if any.
    bool takeNext(Task& task);

    Clock& clock_;
    std::thread::id mainThread_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Task> ready_;
    std::vector<Timed> timers_;
    uint64_t nextSequence_ = 0;
};
