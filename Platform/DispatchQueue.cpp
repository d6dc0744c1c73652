#include "Platform/DispatchQueue.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Clock.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/ProgramExit.h"

namespace {

// Never destroyed: work released during process exit may still post, after other statics are gone.
std::mutex& gDriverMutex = *new std::mutex;
std::shared_ptr<MainQueueDriver>& gDriver = *new std::shared_ptr<MainQueueDriver>;

// Without a driver (before start-up or during process exit) main-queue work has nowhere to run and is dropped.
struct NullDriver final : MainQueueDriver {
    void post(Task) override { warn(); }
    void postAfter(double, Task) override { warn(); }
    Clock& clock() override { return Clock::system(); }
    bool isMainThread() const override { return false; }
    static void warn() {
        // Once the end began, the termination steps have stored what must be stored and the event loop is over: the
        // work still queued then (replies that came in too late) goes with the driver, and what releasing it posts
        // (their promises settled as they go) is discarded with it, on purpose.
        if (ProgramExit::began())
            return;
        static std::once_flag once;
        std::call_once(once, [] { std::fputs("warning: main-queue work dropped: no driver installed\n", stderr); });
    }
};

std::shared_ptr<MainQueueDriver> requireDriver() {
    auto driver = currentMainQueueDriver();
    if (!driver) {
        static auto* nullDriver = new std::shared_ptr<MainQueueDriver>(std::make_shared<NullDriver>());
        return *nullDriver;
    }
    return driver;
}

} // namespace

void installMainQueueDriver(std::shared_ptr<MainQueueDriver> driver) {
    {
        std::lock_guard lock(gDriverMutex);
        gDriver.swap(driver);
    }
    // The old driver is released outside the lock: work it still holds may post while it goes.
    driver.reset();
}

std::shared_ptr<MainQueueDriver> currentMainQueueDriver() {
    std::lock_guard lock(gDriverMutex);
    return gDriver;
}

struct DispatchQueue::Impl : std::enable_shared_from_this<DispatchQueue::Impl> {
    struct Item {
        Task task;
        bool barrier = false;
    };

    std::string label;
    bool isMain = false;
    bool concurrent = false;
    bool leaves = false;
    size_t maxThreads = 1;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Item> items;
    std::vector<std::thread> threads;
    size_t idle = 0;
    size_t running = 0;
    bool barrierRunning = false;
    bool stopping = false;

    static thread_local const Impl* current;

    bool canStartFront() const {
        if (items.empty() || barrierRunning)
            return false;
        if (items.front().barrier)
            return running == 0;
        return concurrent ? true : running == 0;
    }

    // False, with the task dropped, once the queue is shutting down.
    bool enqueueUnlessStopping(Task task) {
        std::unique_lock lock(mutex);
        if (stopping)
            return false;
        push(lock, std::move(task), false);
        return true;
    }

    void enqueue(Task task, bool barrier) {
        std::unique_lock lock(mutex);
        push(lock, std::move(task), barrier);
    }

    void push(std::unique_lock<std::mutex>&, Task task, bool barrier) {
        items.push_back({std::move(task), barrier});
        if (idle == 0 && threads.size() < maxThreads && !stopping)
            threads.emplace_back([self = shared_from_this()] { self->workerLoop(); });
        wake.notify_all();
    }

    void workerLoop() {
        current = this;
        std::unique_lock lock(mutex);
        for (;;) {
            ++idle;
            wake.wait(lock, [&] { return canStartFront() || (stopping && items.empty()); });
            --idle;
            if (items.empty())
                return;
            Item item = std::move(items.front());
            items.pop_front();
            ++running;
            if (item.barrier)
                barrierRunning = true;
            lock.unlock();
            item.task();
            lock.lock();
            --running;
            if (item.barrier)
                barrierRunning = false;
            wake.notify_all();
        }
    }

    // Each thread holds this state until it ends, so nothing it touches goes away under it.
    void leave() {
        std::deque<Item> dropped;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            dropped.swap(items);
            for (auto& t : threads)
                t.detach();
        }
        wake.notify_all();
        // Released outside the lock: a dropped task may hold the last reference to something that posts here.
        dropped.clear();
    }

    void shutdown() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (auto& t : threads) {
            if (t.get_id() == std::this_thread::get_id())
                t.detach(); // the last task of a queue released its own queue
            else
                t.join();
        }
    }
};

thread_local const DispatchQueue::Impl* DispatchQueue::Impl::current = nullptr;

DispatchQueue::DispatchQueue(MainTag) : impl_(std::make_shared<Impl>()) {
    impl_->label = "com.apple.main-thread";
    impl_->isMain = true;
}

DispatchQueue::DispatchQueue(std::string label, Attributes attributes, Ending ending)
    : impl_(std::make_shared<Impl>()) {
    impl_->label = std::move(label);
    impl_->concurrent = attributes == Attributes::concurrent;
    impl_->leaves = ending == Ending::leave;
    impl_->maxThreads =
        impl_->concurrent ? std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8) : 1;
}

DispatchQueue::~DispatchQueue() {
    if (impl_->isMain)
        return;
    if (impl_->leaves)
        impl_->leave();
    else
        impl_->shutdown();
}

DispatchQueue& DispatchQueue::main() {
    // Never destroyed: a promise settled on a worker during process exit still finds it (and the null driver).
    static auto* queue = new DispatchQueue(MainTag{});
    return *queue;
}

DispatchQueue& DispatchQueue::global() {
    static auto* queue = new DispatchQueue("com.velkor.global", Attributes::concurrent);
    return *queue;
}

const std::string& DispatchQueue::label() const { return impl_->label; }
bool DispatchQueue::isMain() const { return impl_->isMain; }

bool DispatchQueue::isMainThread() {
    auto driver = currentMainQueueDriver();
    return driver && driver->isMainThread();
}

bool DispatchQueue::isCurrent() const {
    if (impl_->isMain)
        return isMainThread();
    return Impl::current == impl_.get();
}

void DispatchQueue::async(Task task) {
    if (impl_->isMain)
        requireDriver()->post(std::move(task));
    else
        impl_->enqueue(std::move(task), false);
}

void DispatchQueue::barrierAsync(Task task) {
    if (impl_->isMain)
        requireDriver()->post(std::move(task));
    else
        impl_->enqueue(std::move(task), true);
}

void DispatchQueue::asyncAfter(double seconds, Task task) {
    auto driver = requireDriver();
    if (impl_->isMain) {
        driver->postAfter(seconds, std::move(task));
        return;
    }
    std::weak_ptr<Impl> weak = impl_;
    driver->postAfter(seconds, [weak, task = std::move(task)]() mutable {
        if (auto impl = weak.lock())
            impl->enqueue(std::move(task), false);
    });
}

DispatchQueue::Weak DispatchQueue::weak() const {
    Weak weak;
    weak.impl_ = impl_;
    return weak;
}

bool DispatchQueue::Weak::async(Task task) const {
    auto impl = impl_.lock();
    if (!impl)
        return false;
    if (impl->isMain) {
        requireDriver()->post(std::move(task));
        return true;
    }
    return impl->enqueueUnlessStopping(std::move(task));
}

namespace {

void runAndWait(const std::function<void(DispatchQueue::Task)>& submit, const DispatchQueue::Task& task) {
    std::promise<void> done;
    auto finished = done.get_future();
    submit([&] {
        task();
        done.set_value();
    });
    finished.wait();
}

} // namespace

void DispatchQueue::sync(const Task& task) {
    if (isCurrent()) {
        task();
        return;
    }
    runAndWait([this](Task t) { async(std::move(t)); }, task);
}

void DispatchQueue::barrierSync(const Task& task) {
    if (isCurrent()) {
        task();
        return;
    }
    runAndWait([this](Task t) { barrierAsync(std::move(t)); }, task);
}
