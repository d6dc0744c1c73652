#include "DevService/DevServiceMainLoop.h"
#include "Platform/DispatchQueue.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(DevServiceMainLoopTest, RunsPostsFirstThenDueTimersByDeadlineThenOrderOfPosting) {
    ManualClock clock;
    DevServiceMainLoop loop(clock);
    std::vector<std::string> ran;
    loop.postAfter(2, [&] { ran.push_back("late"); });
    loop.postAfter(1, [&] { ran.push_back("early 1"); });
    loop.postAfter(1, [&] {
        ran.push_back("early 2");
        loop.post([&] { ran.push_back("posted by a timer"); });
    });
    loop.post([&] { ran.push_back("now"); });
    EXPECT_EQ(loop.runReady(), 1u);
    EXPECT_EQ(ran, std::vector<std::string>{"now"});

    clock.advance(1.5);
    EXPECT_EQ(loop.runReady(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "early 1", "early 2", "posted by a timer"}));
    clock.advance(0.5);
    loop.runReady();
    EXPECT_EQ(ran.back(), "late");
}

// The program's own use: the loop is the installed driver, and a worker queue's delayed work comes back to it.
TEST(DevServiceMainLoopTest, AsTheInstalledDriverItRunsMainQueueAndDelayedWorkerWork) {
    const auto previous = currentMainQueueDriver();
    ManualClock clock;
    auto loop = std::make_shared<DevServiceMainLoop>(clock);
    installMainQueueDriver(loop);
    EXPECT_TRUE(DispatchQueue::main().isCurrent());

    std::atomic<int> step{0};
    DispatchQueue worker("devservice.loop.test", DispatchQueue::Attributes::serial);
    std::thread poster([&] { DispatchQueue::main().async([&] { step = 1; }); });
    poster.join();
    worker.asyncAfter(0.5, [&] { DispatchQueue::main().async([&] { step = 2; }); });
    loop->run([&] { return step == 1; }, 0);
    EXPECT_EQ(step, 1);

    clock.advance(0.5);
    loop->run([&] { return step == 2; }, 0.01);
    EXPECT_EQ(step, 2);
    installMainQueueDriver(previous);
}

} // namespace
