#include "Platform/TestMainLoop.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace {

// A sanitizer build runs several times slower, and a machine loaded beyond its cores slower again; both are read
// when a wait begins. The load is the whole machine's over all of its online cores, whatever CPU mask this run has:
// the sanitizer step bounds each program by the same rule (scripts/check-sanitizers.sh, load_stretch).
double waitScale() {
    static const double run = [] {
        const char* given = std::getenv("VELKOR_TEST_WAIT_SCALE");
        const double factor = given ? std::atof(given) : 1.0;
        return factor >= 1.0 ? factor : 1.0;
    }();
    double load = 0;
    if (::getloadavg(&load, 1) != 1)
        load = 0;
    const double cores = static_cast<double>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    return run * std::max(1.0, load / cores);
}

} // namespace

TestMainLoop::TestMainLoop() : mainThread_(std::this_thread::get_id()) {}

// Dropping a task can settle a promise whose continuation posts back here, so pending work is released outside the
// lock, round after round, until nothing more arrives.
TestMainLoop::~TestMainLoop() {
    for (;;) {
        std::deque<Task> ready;
        std::vector<Timed> timers;
        {
            std::lock_guard lock(mutex_);
            ready.swap(ready_);
            timers.swap(timers_);
        }
        if (ready.empty() && timers.empty())
            return;
    }
}

void TestMainLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(task));
    }
    posted_.notify_all();
}

void TestMainLoop::postAfter(double seconds, Task task) {
    {
        std::lock_guard lock(mutex_);
        timers_.push_back({clock_.now() + std::max(0.0, seconds), nextSequence_++, std::move(task)});
    }
    posted_.notify_all();
}

size_t TestMainLoop::drain() {
    size_t count = 0;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (ready_.empty())
                return count;
            task = std::move(ready_.front());
            ready_.pop_front();
        }
        task();
        ++count;
    }
}

size_t TestMainLoop::advance(double seconds) {
    const double target = clock_.now() + std::max(0.0, seconds);
    size_t fired = 0;
    drain();
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timed& a, const Timed& b) {
                return a.deadline < b.deadline || (a.deadline == b.deadline && a.sequence < b.sequence);
            });
            if (due == timers_.end() || due->deadline > target)
                break;
            clock_.setNow(due->deadline);
            task = std::move(due->task);
            timers_.erase(due);
        }
        task();
        ++fired;
        drain();
    }
    clock_.setNow(target);
    drain();
    return fired;
}

bool TestMainLoop::runUntil(const std::function<bool()>& predicate, std::chrono::milliseconds limit) {
    // Shorter limits are the pauses of polling loops and stay as asked.
    if (limit >= std::chrono::seconds(1))
        limit = std::chrono::milliseconds(static_cast<int64_t>(static_cast<double>(limit.count()) * waitScale()));
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        drain();
        if (predicate())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Other threads may change what the predicate reads without posting, so wake up now and then to look.
        std::unique_lock lock(mutex_);
        posted_.wait_for(lock, std::chrono::milliseconds(1), [&] { return !ready_.empty(); });
    }
}

size_t TestMainLoop::pendingTimers() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

size_t TestMainLoop::pendingTasks() const {
    std::lock_guard lock(mutex_);
    return ready_.size();
}
