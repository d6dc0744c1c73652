#pragma once

#include "MorvithSDK/Event.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace Morvith {

// A fixed set of event records made once: every pushed event is copied into a free one, which comes back, blanked,
// once its batch has been handed to the uploader. The library's memory stays bounded by the capacity.
class LogPool final {
public:
    explicit LogPool(std::int64_t capacity);

    // A free record holding a copy of the event's content; null when none is free.
    [[nodiscard]] std::shared_ptr<Event> take(const Event& copying);
    // Blanks the record and makes it free again.
    void giveBack(std::shared_ptr<Event> record);

    [[nodiscard]] size_t freeCount() const;

private:
    // The number of free records; taking never waits, so a counter does what a semaphore would.
    std::atomic<std::int64_t> semaphore_;
    mutable std::mutex mutex_;
    std::deque<std::shared_ptr<Event>> items_;
};

} // namespace Morvith
