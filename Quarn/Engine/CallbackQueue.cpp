#include "Quarn/Engine/CallbackQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace quarn {

namespace {
constexpr size_t kMaxPendingBytes = 64u << 20;
constexpr size_t kMaxPendingFrames = 3;
} // namespace

struct CallbackQueue::State {
    struct Item {
        Task task;
        Kind kind;
        size_t bytes;
    };
    struct Timed {
        std::chrono::steady_clock::time_point due;
        uint64_t order;
        Task task;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> items;
    std::vector<Timed> timers;
    uint64_t timerOrder = 0;
    size_t pendingBytes = 0;
    size_t pendingFrames = 0;
    bool opened = false;
    bool closed = false;
    bool stopping = false;
    bool running = false;
    std::thread::id threadId;
    std::thread thread;
    std::shared_ptr<void> keepAlive;

    void run() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (!opened || closed) {
                changed.wait(lock);
                continue;
            }
            Task task;
            if (!items.empty()) {
                Item item = std::move(items.front());
                items.pop_front();
                pendingBytes -= item.bytes;
                if (item.kind == Kind::video)
                    --pendingFrames;
                task = std::move(item.task);
            } else if (!timers.empty()) {
                auto next = std::min_element(timers.begin(), timers.end(), [](const Timed& a, const Timed& b) {
                    return a.due != b.due ? a.due < b.due : a.order < b.order;
                });
                // A copy: close() may free the timers while the lock is released inside the wait.
                const auto due = next->due;
                if (due > std::chrono::steady_clock::now()) {
                    changed.wait_until(lock, due);
                    continue;
                }
                task = std::move(next->task);
                timers.erase(next);
            } else {
                changed.wait(lock);
                continue;
            }
            running = true;
            lock.unlock();
            changed.notify_all();
            task();
            task = nullptr;
            lock.lock();
            running = false;
            changed.notify_all();
        }
        items.clear();
        timers.clear();
        auto alive = std::move(keepAlive);
        lock.unlock();
    }
};

CallbackQueue::CallbackQueue(std::shared_ptr<void> keepAlive) : state_(std::make_shared<State>()) {
    state_->keepAlive = std::move(keepAlive);
    state_->thread = std::thread([state = state_] {
        std::unique_lock lock(state->mutex);
        state->threadId = std::this_thread::get_id();
        lock.unlock();
        state->run();
    });
}

CallbackQueue::~CallbackQueue() {
    stop();
}

void CallbackQueue::post(Task task, Kind kind, size_t bytes) {
    std::unique_lock lock(state_->mutex);
    if (state_->closed)
        return;
    if (kind == Kind::data && std::this_thread::get_id() != state_->threadId) {
        state_->changed.wait(lock, [&] {
            return state_->closed || state_->pendingBytes == 0 || state_->pendingBytes + bytes <= kMaxPendingBytes;
        });
        if (state_->closed)
            return;
    }
    if (kind == Kind::video && state_->pendingFrames >= kMaxPendingFrames) {
        auto oldest = std::find_if(state_->items.begin(), state_->items.end(),
                                   [](const State::Item& item) { return item.kind == Kind::video; });
        if (oldest != state_->items.end()) {
            state_->pendingBytes -= oldest->bytes;
            --state_->pendingFrames;
            state_->items.erase(oldest);
        }
    }
    state_->pendingBytes += bytes;
    if (kind == Kind::video)
        ++state_->pendingFrames;
    state_->items.push_back({std::move(task), kind, bytes});
    lock.unlock();
    state_->changed.notify_all();
}

void CallbackQueue::postAfter(std::chrono::milliseconds delay, Task task) {
    std::unique_lock lock(state_->mutex);
    if (state_->closed)
        return;
    state_->timers.push_back({std::chrono::steady_clock::now() + delay, state_->timerOrder++, std::move(task)});
    lock.unlock();
    state_->changed.notify_all();
}

void CallbackQueue::open() {
    std::unique_lock lock(state_->mutex);
    state_->opened = true;
    lock.unlock();
    state_->changed.notify_all();
}

void CallbackQueue::close() {
    std::unique_lock lock(state_->mutex);
    state_->closed = true;
    std::deque<State::Item> dropped;
    dropped.swap(state_->items);
    std::vector<State::Timed> droppedTimers;
    droppedTimers.swap(state_->timers);
    state_->pendingBytes = 0;
    state_->pendingFrames = 0;
    state_->changed.notify_all();
    if (std::this_thread::get_id() != state_->threadId)
        state_->changed.wait(lock, [&] { return !state_->running; });
    lock.unlock();
}

void CallbackQueue::stop() {
    if (!state_)
        return;
    close();
    std::unique_lock lock(state_->mutex);
    state_->stopping = true;
    lock.unlock();
    state_->changed.notify_all();
    if (!state_->thread.joinable())
        return;
    if (std::this_thread::get_id() == state_->thread.get_id())
        state_->thread.detach();
    else
        state_->thread.join();
}

bool CallbackQueue::isCurrent() const {
    std::lock_guard lock(state_->mutex);
    return std::this_thread::get_id() == state_->threadId;
}

} // namespace quarn
