#include "Quarn/Engine/CallbackQueue.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>

namespace {

using quarn::CallbackQueue;

// The queue's thread waits for the next timer while close() takes the timers away; the wait must not read the
// timer it was waiting for (a use after free under ASan) and the dropped timer never runs.
TEST(CallbackQueueTest, ClosingWhileWaitingForATimerDropsIt) {
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> fired{false};
        CallbackQueue queue(nullptr);
        queue.open();
        std::promise<void> armed;
        queue.post([&] {
            queue.postAfter(std::chrono::hours(1), [&] { fired = true; });
            armed.set_value();
        });
        armed.get_future().wait();
        queue.close();
        queue.stop();
        EXPECT_FALSE(fired);
    }
}

} // namespace
