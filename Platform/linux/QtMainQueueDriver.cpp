#include "Platform/linux/QtMainQueueDriver.h"

#include "Platform/Clock.h"

#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <sys/timerfd.h>
#include <unistd.h>
#include <vector>

// Delayed tasks wake the loop through a timerfd rather than QTimer: Qt rounds each wait up to a whole
// millisecond from the loop's last wake, which makes a 2 ms pause between file blocks last up to 3 ms.
struct QtMainQueueDriver::Timers {
    using Time = std::chrono::steady_clock::time_point;
    struct Entry {
        Time due;
        uint64_t order;
        Task task;
    };
    // Earliest first; equal deadlines in the order they were posted.
    static bool later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }

    int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    std::mutex mutex;
    std::vector<Entry> heap;
    uint64_t posted = 0;

    ~Timers() {
        if (fd >= 0)
            ::close(fd);
    }

    // Callers hold the mutex. A zero deadline would disarm the timer, so an empty queue does that explicitly.
    void arm() const {
        itimerspec spec{};
        if (!heap.empty()) {
            const auto since = std::max(heap.front().due.time_since_epoch(), std::chrono::nanoseconds(1));
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
            spec.it_value.tv_sec = time_t(ns / 1000000000);
            spec.it_value.tv_nsec = long(ns % 1000000000);
        }
        ::timerfd_settime(fd, TFD_TIMER_ABSTIME, &spec, nullptr);
    }

    void add(double seconds, Task task) {
        // As before, nothing waits longer than the largest millisecond count an int holds.
        const double limited = std::min(seconds, 2147483.647);
        const Time due =
            std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(limited));
        std::lock_guard lock(mutex);
        heap.push_back({due, posted++, std::move(task)});
        std::push_heap(heap.begin(), heap.end(), later);
        if (heap.front().order == posted - 1)
            arm();
    }

    std::vector<Task> takeDue() {
        uint64_t expirations = 0;
        (void)!::read(fd, &expirations, sizeof expirations);
        std::vector<Task> due;
        std::lock_guard lock(mutex);
        const Time now = std::chrono::steady_clock::now();
        while (!heap.empty() && heap.front().due <= now) {
            std::pop_heap(heap.begin(), heap.end(), later);
            due.push_back(std::move(heap.back().task));
            heap.pop_back();
        }
        arm();
        return due;
    }
};

QtMainQueueDriver::QtMainQueueDriver() : context_(new QObject()), timers_(std::make_unique<Timers>()) {
    auto* notifier = new QSocketNotifier(timers_->fd, QSocketNotifier::Read, context_);
    QObject::connect(notifier, &QSocketNotifier::activated, context_, [timers = timers_.get()] {
        for (auto& task : timers->takeDue())
            task();
    });
}

QtMainQueueDriver::~QtMainQueueDriver() {
    delete context_;
}

void QtMainQueueDriver::post(Task task) {
    auto shared = std::make_shared<Task>(std::move(task));
    QMetaObject::invokeMethod(
        context_, [shared] { (*shared)(); }, Qt::QueuedConnection);
}

void QtMainQueueDriver::postAfter(double seconds, Task task) {
    if (!(seconds > 0)) {
        post(std::move(task));
        return;
    }
    timers_->add(seconds, std::move(task));
}

Clock& QtMainQueueDriver::clock() {
    return Clock::system();
}

bool QtMainQueueDriver::isMainThread() const {
    return QThread::currentThread() == context_->thread();
}
