// The program's main-queue driver on a real Qt event loop. Only the order and the thread of delayed tasks are
// checked here; their timing is measured in bench/.

#include "Platform/linux/QtMainQueueDriver.h"

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;

class QtMainQueueDriverTest : public testing::Test {
protected:
    // Runs the loop until `count` tasks ran; false when that takes unreasonably long.
    bool runUntil(const std::vector<std::string>& ran, std::size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ran.size() < count) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        return true;
    }

    int argc = 0;
    QCoreApplication app{argc, nullptr};
    QtMainQueueDriver driver;
};

TEST_F(QtMainQueueDriverTest, DelayedTasksRunEarliestDeadlineFirst) {
    std::vector<std::string> ran;
    driver.postAfter(0.2, [&] { ran.push_back("late"); });
    driver.postAfter(0.001, [&] { ran.push_back("soon"); });
    driver.postAfter(0.001, [&] { ran.push_back("soon, posted after"); });
    driver.postAfter(0, [&] { ran.push_back("now"); });
    driver.postAfter(-1, [&] { ran.push_back("already due"); });
    ASSERT_TRUE(runUntil(ran, 5));
    EXPECT_THAT(ran, ElementsAre("now", "already due", "soon", "soon, posted after", "late"));
}

TEST_F(QtMainQueueDriverTest, ADelayedTaskPostedFromAnotherThreadRunsOnTheLoopsThread) {
    std::vector<std::string> ran;
    std::atomic<bool> onMain = false;
    std::thread other([&] {
        driver.postAfter(0.001, [&] {
            onMain = driver.isMainThread();
            ran.push_back("from the other thread");
        });
    });
    other.join();
    ASSERT_TRUE(runUntil(ran, 1));
    EXPECT_TRUE(onMain);
}

TEST_F(QtMainQueueDriverTest, TasksStillWaitingWhenTheDriverGoesAreDropped) {
    auto held = std::make_shared<int>(0);
    {
        QtMainQueueDriver shortLived;
        shortLived.postAfter(60, [held] { ++*held; });
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(*held, 0);
}

} // namespace
