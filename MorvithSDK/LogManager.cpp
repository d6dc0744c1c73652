/*
 * Gathers pushed events and hands them over in batches. A push passes the gate, is copied into a
 * pool record and joins the list under mutex_; capacity, timer and flush all lead to uploadAll,
 * which empties the list. The observer is told of each change while mutex_ is still held, so its
 * reports arrive in the order of the changes.
 */
#include "MorvithSDK/LogManager.h"

#include "MorvithSDK/LogPool.h"
#include "MorvithSDK/MorvithConfig.h"
#include "MorvithSDK/NetworkManager.h"
#include "Platform/Timer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Morvith {

namespace {

// A broken invariant of the library: nothing sensible can follow.
[[noreturn]] void fatal(const char* text) {
    std::fprintf(stderr, "Error[LogManager]: %s\n", text);
    std::fflush(stderr);
    std::abort();
}

// Run-loop timers fire no faster than this, whatever interval they were given.
constexpr double kShortestInterval = 0.0001;

} // namespace

void LogManager::Gate::acquire() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    available_.wait(lock, [this] { return count_ > 0; });
    --waiting_;
    --count_;
}

void LogManager::Gate::release(std::int64_t count) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        count_ += count;
        // Read under the same lock that acquire() counts under: a waiter is either counted here or
        // will see the raised count_ before it sleeps.
        wake = waiting_ > 0;
    }
    // Notifies after unlocking, so woken threads need not queue for a lock still held here, and
    // wakes all because one hand-over can admit several pushes.
    if (wake)
        available_.notify_all();
}

LogManager::LogManager(std::int64_t capacity) : capacity_(capacity), notFull_(std::max<std::int64_t>(capacity, 0)) {
    uploadLoglist_.reserve(static_cast<size_t>(std::max<std::int64_t>(capacity, 0)));
}

std::shared_ptr<LogManager> LogManager::create(const MorvithConfig& config) {
    std::shared_ptr<LogManager> manager(new LogManager(config.logCapacity.load()));
    // The manager owns the timer, so a strong capture in the timer's callback would form a cycle
    // and neither would ever be destroyed.
    std::weak_ptr<LogManager> weak = manager;
    manager->timer_ =
        std::make_unique<Timer>(std::max(config.uploadTimeInterval.load(), kShortestInterval), true, [weak] {
            if (auto self = weak.lock())
                self->popLogTimely();
        });
    return manager;
}

// Defined here because the header only forward-declares Timer, and unique_ptr needs the complete
// type to delete it.
LogManager::~LogManager() = default;

void LogManager::add(const Event& event) {
    // Must come before mutex_ is taken: the hand-over that frees places needs that lock, so
    // waiting while holding it would never end.
    notFull_.acquire();
    auto pool = logPoolDelegate.lock();
    if (!pool)
        fatal("No logPool is initiallized.");
    auto record = pool->take(event);
    if (!record)
        fatal("No more instance in logPool.");
    std::lock_guard lock(mutex_);
    uploadLoglist_.push_back(std::move(record));
    // Equality is enough, since the list grows by one under the lock and is emptied on reaching
    // the capacity: with capacity 3, the third push hands over all three.
    if (static_cast<std::int64_t>(uploadLoglist_.size()) == capacity_)
        uploadAll(nullptr);
    else
        reportPendingLocked();
}

void LogManager::popLogTimely() {
    std::lock_guard lock(mutex_);
    uploadAll(nullptr);
}

void LogManager::flush(Completion completion) {
    std::lock_guard lock(mutex_);
    uploadAll(std::move(completion));
}

void LogManager::uploadAll(Completion completion) {
    // The completion runs on the calling thread with mutex_ held, so it must not call back into
    // this manager.
    if (uploadLoglist_.empty()) {
        if (completion)
            completion();
        return;
    }
    auto network = networkDelegate.lock();
    if (!network)
        fatal("No networkDelegate is initiallized");
    // These pointers borrow the pending records, which are blanked soon after upload() returns;
    // they are valid for the length of that call only.
    std::vector<const Event*> batch;
    batch.reserve(uploadLoglist_.size());
    for (const auto& record : uploadLoglist_)
        batch.push_back(record.get());
    network->upload(batch, std::move(completion));

    auto pool = logPoolDelegate.lock();
    if (!pool)
        fatal("No logPool is initiallized.");
    const auto handedOver = static_cast<std::int64_t>(uploadLoglist_.size());
    for (auto& record : uploadLoglist_)
        pool->giveBack(std::move(record));
    uploadLoglist_.clear();
    // Comes after the records are back in the pool. Opened earlier, the gate could admit a push
    // that finds no free record, which is fatal in add().
    notFull_.release(handedOver);
    reportPendingLocked();
}

std::optional<std::vector<std::string>> LogManager::dataToCache() {
    std::lock_guard lock(mutex_);
    std::optional<std::vector<std::string>> data;
    if (!uploadLoglist_.empty()) {
        std::vector<const Event*> batch;
        for (const auto& record : uploadLoglist_)
            batch.push_back(record.get());
        // Only text that is not UTF-8 fails here; such a batch could never be sent either.
        if (auto encoded = encodeBatch(batch))
            data.emplace().push_back(std::move(*encoded));
    }
    return data;
}

void LogManager::setCacheDataObserver(std::weak_ptr<CacheDataObserver> observer) {
    {
        // observerMutex_ is released before mutex_ is taken, because reportPendingLocked()
        // acquires them in the order mutex_, observerMutex_.
        std::lock_guard lock(observerMutex_);
        observer_ = std::move(observer);
    }
    std::lock_guard lock(mutex_);
    reportPendingLocked();
}

void LogManager::reportPendingLocked() {
    std::shared_ptr<CacheDataObserver> observer;
    {
        std::lock_guard lock(observerMutex_);
        observer = observer_.lock();
    }
    if (!observer)
        return;
    std::optional<std::vector<std::string>> data;
    if (!uploadLoglist_.empty()) {
        std::vector<const Event*> batch;
        batch.reserve(uploadLoglist_.size());
        for (const auto& record : uploadLoglist_)
            batch.push_back(record.get());
        if (auto encoded = encodeBatch(batch))
            data.emplace().push_back(std::move(*encoded));
    }
    // Unset data is reported too: it replaces the batch reported earlier, so events already handed
    // over are not stored again from here.
    observer->cacheDataDidChange(*this, data);
}

} // namespace Morvith
