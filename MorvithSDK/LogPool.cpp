/*
 * Lends event records by counter and queue: take() first claims a place in the atomic count and
 * only then locks the queue to fetch a record.
 */
#include "MorvithSDK/LogPool.h"

namespace Morvith {

LogPool::LogPool(std::int64_t capacity) : semaphore_(std::max<std::int64_t>(capacity, 0)) {
    for (std::int64_t i = 0; i < capacity; ++i)
        items_.push_back(std::make_shared<Event>());
}

std::shared_ptr<Event> LogPool::take(const Event& copying) {
    std::int64_t free = semaphore_.load();
    do {
        // Tested again on each round, because a failed exchange reloads free with the current
        // count.
        if (free <= 0)
            return nullptr;
    } while (!semaphore_.compare_exchange_weak(free, free - 1));
    std::shared_ptr<Event> record;
    {
        std::lock_guard lock(mutex_);
        record = std::move(items_.front());
        items_.pop_front();
    }
    *record = copying;
    return record;
}

void LogPool::giveBack(std::shared_ptr<Event> record) {
    record->name.clear();
    record->params.reset();
    record->compatibleParams.reset();
    record->error = EventError{};
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(record));
    }
    // Raised after the record is queued, so whoever claims a count finds items_ non-empty.
    semaphore_.fetch_add(1);
}

size_t LogPool::freeCount() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

} // namespace Morvith
