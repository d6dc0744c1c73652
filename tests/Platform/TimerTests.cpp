/*
 * Moves the test loop's manual clock by hand, so firings can be counted exactly and no test waits
 * for real time. A timer's block has run by the time advance() returns.
 */
#include <gtest/gtest.h>

#include "Platform/Timer.h"
#include "tests/support/TestSupport.h"

TEST(Timer, RepeatingTimerFiresOncePerIntervalOnTheManualClock) {
    int fired = 0;
    Timer timer(600, true, [&] { ++fired; });
    testLoop().advance(1800);
    EXPECT_EQ(fired, 3);
    // Firings fall at 600, 1200 and 1800. 599 more reaches 2399, one short of the fourth, and the
    // last 1 completes it at 2400.
    testLoop().advance(599);
    EXPECT_EQ(fired, 3);
    testLoop().advance(1);
    EXPECT_EQ(fired, 4);
}

TEST(Timer, OneShotFiresOnceAndBecomesInvalid) {
    int fired = 0;
    Timer timer(2, false, [&] { ++fired; });
    EXPECT_TRUE(timer.isValid());
    testLoop().advance(10);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isValid());
}

TEST(Timer, InvalidateOrDestroyStopsFiring) {
    int a = 0;
    int b = 0;
    Timer kept(1, true, [&] { ++a; });
    auto dropped = Timer::scheduled(1, true, [&] { ++b; });
    testLoop().advance(2);
    kept.invalidate();
    dropped.reset();
    testLoop().advance(5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}

TEST(Timer, BlockMayInvalidateItsOwnTimer) {
    int fired = 0;
    std::unique_ptr<Timer> timer;
    timer = Timer::scheduled(1, true, [&] {
        if (++fired == 2)
            timer->invalidate();
    });
    testLoop().advance(10);
    EXPECT_EQ(fired, 2);
}
