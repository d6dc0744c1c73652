/*
 * Checks the order, timing and teardown of DispatchQueue, on the main queue and on worker queues.
 * Main-queue work runs when the test drives testLoop(), whose clock moves by hand, while worker
 * queues run beside the test. Tasks write to locals captured by reference, so a test waits with
 * sync, barrierSync, runUntil or the queue's destruction before it reads what a worker wrote.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/DispatchQueue.h"
#include "tests/support/TestSupport.h"

// Posting from the main thread must not run the task inline; drain() runs it and returns how many
// tasks it ran.
TEST(TestMainLoop, RunsNothingUntilDrained) {
    int ran = 0;
    DispatchQueue::main().async([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(testLoop().drain(), 1u);
    EXPECT_EQ(ran, 1);
}

// The clock reads each task's own deadline while that task runs, not the end of the advance. A
// deadline equal to the end is included, so "c" at 5 runs, and "late" at 9 stays as the one
// pending timer.
TEST(TestMainLoop, AdvanceRunsDueWorkInDeadlineThenSubmissionOrder) {
    std::vector<std::string> order;
    std::vector<double> times;
    auto record = [&](std::string name) {
        return [&, name] {
            order.push_back(name);
            times.push_back(testLoop().clock().now());
        };
    };
    DispatchQueue::main().asyncAfter(5, record("c"));
    DispatchQueue::main().asyncAfter(2, record("a"));
    DispatchQueue::main().asyncAfter(2, record("b"));
    DispatchQueue::main().asyncAfter(9, record("late"));

    testLoop().advance(5);

    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(times, (std::vector<double>{2, 2, 5}));
    EXPECT_EQ(testLoop().clock().now(), 5);
    EXPECT_EQ(testLoop().pendingTimers(), 1u);
}

// The first task runs at 1 and schedules two more, for 2 and 11. The advance to 3 has to pick up
// the one at 2 although it did not exist when the advance began.
TEST(TestMainLoop, WorkScheduledDuringAdvanceFiresWhenItFallsInside) {
    std::vector<double> fired;
    DispatchQueue::main().asyncAfter(1, [&] {
        fired.push_back(testLoop().clock().now());
        DispatchQueue::main().asyncAfter(1, [&] { fired.push_back(testLoop().clock().now()); });
        DispatchQueue::main().asyncAfter(10, [&] { fired.push_back(testLoop().clock().now()); });
    });
    testLoop().advance(3);
    EXPECT_EQ(fired, (std::vector<double>{1, 2}));
}

// The vector needs no lock, because a serial queue runs one task at a time and the empty sync
// returns after the hundred tasks ahead of it.
TEST(DispatchQueue, SerialQueueRunsInSubmissionOrder) {
    DispatchQueue queue("test.serial");
    std::vector<int> seen;
    for (int i = 0; i < 100; ++i)
        queue.async([&seen, i] { seen.push_back(i); });
    queue.sync([] {});
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST(DispatchQueue, SyncReturnsValueAndRunsInlineFromItsOwnQueue) {
    DispatchQueue queue("test.sync");
    EXPECT_EQ(queue.sync([] { return 42; }), 42);
    int inner = 0;
    queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        // A sync from the queue's own task has to run inline; if it were queued, it would wait for
        // the very task that is waiting for it.
        queue.sync([&] { inner = 7; });
    });
    EXPECT_EQ(inner, 7);
    EXPECT_FALSE(queue.isCurrent());
}

// Eight tasks, a barrier, then eight more on a concurrent queue. The barrier must find the first
// eight finished and none running, and the last eight must find the barrier done.
TEST(DispatchQueue, BarrierRunsAloneBetweenEarlierAndLaterWork) {
    DispatchQueue queue("test.concurrent", DispatchQueue::Attributes::concurrent);
    std::atomic<int> running{0};
    std::atomic<int> finishedBefore{0};
    std::atomic<bool> overlap{false};
    std::atomic<int> startedAfterBarrierEarly{0};
    std::atomic<bool> barrierDone{false};
    for (int i = 0; i < 8; ++i)
        queue.async([&] {
            ++running;
            // Widens the moment in which running is above zero, which gives a barrier that starts
            // too early more chance to be noticed.
            std::this_thread::yield();
            --running;
            ++finishedBefore;
        });
    int seenByBarrier = -1;
    queue.barrierAsync([&] {
        if (running != 0)
            overlap = true;
        seenByBarrier = finishedBefore;
        barrierDone = true;
    });
    for (int i = 0; i < 8; ++i)
        queue.async([&] {
            if (!barrierDone)
                ++startedAfterBarrierEarly;
        });
    // Waits for everything queued above, so the plain int seenByBarrier can be read afterwards.
    queue.barrierSync([] {});
    EXPECT_FALSE(overlap);
    EXPECT_EQ(seenByBarrier, 8);
    EXPECT_EQ(startedAfterBarrierEarly, 0);
}

// The delay of a worker queue follows the test clock, not real time: nothing at 29, due at 30. The
// empty sync after each advance gives a task that fell due time to run before the check.
TEST(DispatchQueue, WorkerAsyncAfterWaitsForTheClock) {
    DispatchQueue queue("test.after");
    std::atomic<bool> ran{false};
    queue.asyncAfter(30, [&] { ran = true; });
    testLoop().advance(29);
    queue.sync([] {});
    EXPECT_FALSE(ran);
    testLoop().advance(1);
    queue.sync([] {});
    EXPECT_TRUE(ran);
}

TEST(DispatchQueue, MainQueueSyncFromWorkerWaitsForTheMainLoop) {
    DispatchQueue worker("test.worker");
    std::atomic<bool> done{false};
    int value = 0;
    // Posted with async on purpose. With worker.sync the test thread would wait for the worker
    // while the worker waits for the main loop, which this same thread has to run.
    worker.async([&] {
        value = DispatchQueue::main().sync([] { return 5; });
        done = true;
    });
    // Pumps the main loop until the worker is through. value is written before done, so it can be
    // read once done is seen.
    EXPECT_TRUE(testLoop().runUntil([&] { return done.load(); }));
    EXPECT_EQ(value, 5);
}

// With the default ending, the destructor returns after the queued tasks have run, so the count is
// complete when the block closes.
TEST(DispatchQueue, DestroyingAQueueRunsWhatWasQueued) {
    std::atomic<int> ran{0};
    {
        DispatchQueue queue("test.teardown");
        for (int i = 0; i < 50; ++i)
            queue.async([&] { ++ran; });
    }
    EXPECT_EQ(ran, 50);
}

// A queue that leaves: its end neither waits for the task under way (a read held in a hung mount) nor runs what
// waits behind it; the task under way still ends on its thread.
TEST(DispatchQueue, DestroyingALeavingQueueWaitsForNothingAndDropsWhatWaits) {
    // Keeps the first task running until the test opens the gate; the task holds its own copy of
    // the future.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<bool> started{false}, finished{false}, queuedRan{false};
    auto queue = std::make_unique<DispatchQueue>("test.leave", DispatchQueue::Attributes::serial,
                                                 DispatchQueue::Ending::leave);
    queue->async([&, opened] {
        started = true;
        opened.wait();
        finished = true;
    });
    queue->async([&] { queuedRan = true; });
    // The first task must be under way before the queue goes; otherwise it would count as waiting
    // and could be dropped too.
    ASSERT_TRUE(testLoop().runUntil([&] { return started.load(); }));

    // Destroyed on a thread of its own, so that a queue that waits fails here instead of hanging the test.
    auto destroyed = std::async(std::launch::async, [&] { queue.reset(); });
    // Real seconds, not test-clock time: an upper limit reached only if the destructor blocks.
    const bool returned = destroyed.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Opened whatever the outcome, so that a destructor that did wait can end and destroyed.wait()
    // returns.
    gate.set_value();
    destroyed.wait();
    EXPECT_TRUE(returned) << "the queue's end waited for its running task";
    // The running task writes to locals of this test, so the test may not return before that task
    // has ended.
    EXPECT_TRUE(testLoop().runUntil([&] { return finished.load(); }));
    EXPECT_FALSE(queuedRan);
}

// async on a weak handle reports whether the task was posted: true while the queue lives, false
// once it is gone, and then the task is dropped. The handle to the main queue keeps working, but
// its task still needs a drain.
TEST(DispatchQueueWeak, PostsWhileTheQueueLivesAndDropsAfter) {
    std::atomic<int> ran{0};
    DispatchQueue::Weak weak;
    {
        DispatchQueue queue("weakly-held");
        weak = queue.weak();
        EXPECT_TRUE(weak.async([&] { ++ran; }));
        queue.sync([] {});
    }
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(weak.async([&] { ++ran; }));
    EXPECT_EQ(ran, 1);

    DispatchQueue::Weak main = DispatchQueue::main().weak();
    EXPECT_TRUE(main.async([&] { ++ran; }));
    testLoop().drain();
    EXPECT_EQ(ran, 2);
}

