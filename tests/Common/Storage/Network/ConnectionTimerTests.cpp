#include "Common/Storage/Network/Response/ConnectionTimer.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

TEST(ConnectionTimer, CountsUpOnceASecondFromItsInitialTime) {
    auto timer = ConnectionTimer::make();
    std::vector<double> seen;
    timer->callback = [&](double seconds) { seen.push_back(seconds); };
    timer->start(10);
    EXPECT_FALSE(timer->isRunning());
    testLoop().drain();
    EXPECT_TRUE(timer->isRunning());
    testLoop().advance(2.5);
    EXPECT_EQ(seen, (std::vector<double>{11, 12}));
}

TEST(ConnectionTimer, ASecondStartKeepsTheFirstInitialTime) {
    auto timer = ConnectionTimer::make();
    timer->start(30);
    testLoop().drain();
    testLoop().advance(1);
    timer->start(500);
    EXPECT_EQ(timer->initialTime(), 30);
    EXPECT_DOUBLE_EQ(timer->currentTime(), 31);
}

TEST(ConnectionTimer, NegativeOrNotANumberStartsFromZero) {
    for (double initial : {-5.0, std::numeric_limits<double>::quiet_NaN()}) {
        auto timer = ConnectionTimer::make();
        timer->start(initial);
        EXPECT_EQ(timer->initialTime(), 0);
    }
}

TEST(ConnectionTimer, ReleasedTimerTicksNoMore) {
    int ticks = 0;
    {
        auto timer = ConnectionTimer::make();
        timer->callback = [&](double) { ++ticks; };
        timer->start(0);
        testLoop().drain();
        testLoop().advance(1);
    }
    testLoop().advance(5);
    EXPECT_EQ(ticks, 1);

    // Released before the main queue got to create the ticker.
    auto early = ConnectionTimer::make();
    early->callback = [&](double) { ++ticks; };
    early->start(0);
    early.reset();
    testLoop().advance(5);
    EXPECT_EQ(ticks, 1);
}

} // namespace
