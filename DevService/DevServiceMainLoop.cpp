/*
 * Queues tasks and timers and runs them one at a time on the thread that calls run() or
 * runReady(). One mutex guards both lists and the sequence counter; it is released while a task
 * runs, so a task can post more work. Each post wakes the wait in run().
 */
#include "DevService/DevServiceMainLoop.h"

#include <algorithm>
#include <chrono>

DevServiceMainLoop::DevServiceMainLoop(Clock& clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

DevServiceMainLoop::~DevServiceMainLoop() {
    // Work still queued may hold objects whose release posts again: it is released outside the lock.
    std::deque<Task> ready;
    std::vector<Timed> timers;
    {
        std::lock_guard lock(mutex_);
        ready.swap(ready_);
        timers.swap(timers_);
    }
}

void DevServiceMainLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        ready_.push_back(std::move(task));
    }
    posted_.notify_one();
}

void DevServiceMainLoop::postAfter(double seconds, Task task) {
    {
        std::lock_guard lock(mutex_);
        timers_.push_back({clock_.now() + std::max(seconds, 0.0), nextSequence_++, std::move(task)});
    }
    posted_.notify_one();
}

// Ready work goes before due timers, so a timer waits until the ready queue is empty. Of the due
// timers the earliest deadline goes first; two with the same deadline go in the order they were
// posted.
bool DevServiceMainLoop::takeNext(Task& task) {
    if (!ready_.empty()) {
        task = std::move(ready_.front());
        ready_.pop_front();
        return true;
    }
    const double now = clock_.now();
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->deadline > now)
            continue;
        if (due == timers_.end() || std::tie(it->deadline, it->sequence) < std::tie(due->deadline, due->sequence))
            due = it;
    }
    if (due == timers_.end())
        return false;
    task = std::move(due->task);
    timers_.erase(due);
    return true;
}

std::size_t DevServiceMainLoop::runReady() {
    std::size_t ran = 0;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (!takeNext(task))
                return ran;
        }
        task();
        ++ran;
    }
}

void DevServiceMainLoop::run(const std::function<bool()>& stop, double pollSeconds) {
    while (!stop()) {
        runReady();
        std::unique_lock lock(mutex_);
        double wait = pollSeconds;
        const double now = clock_.now();
        for (const auto& timer : timers_)
            wait = std::min(wait, std::max(timer.deadline - now, 0.0));
        // A post made after runReady() returned has already sent its notification. Checking under
        // the lock that the wait releases keeps such work from sleeping through the wait.
        if (!ready_.empty() || wait <= 0)
            continue;
        posted_.wait_for(lock, std::chrono::duration<double>(wait));
    }
}
