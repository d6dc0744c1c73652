/*
 * Checks the heart-beat that runs while a key or mouse button is held, first on ControlEventTimer
 * alone with a counting callback, then through ControlEventManager with a recording sender. The
 * tests move a manual clock and then wait for the worker to deliver, so each expected count
 * follows from the time advanced.
 */
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventTimer.h"
#include "tests/Module/ControlEvent/ControlEventTestSupport.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

// Ticks run on the heart-beat's worker: wait (in real time, the clock standing still) until they are in.
bool ticksReach(const std::function<size_t()>& count, size_t expected) {
    // Waits for at least the expected count, then demands equality, so a surplus tick fails
    // instead of passing.
    return testLoop().runUntil([&] { return count() >= expected; }) && count() == expected;
}

TEST(ControlEventTimerTest, ListsKeepEachCodeOnceInPressOrderAndDriveTheTimer) {
    ControlEventTimer timer;
    // Atomic because the worker increments it while the test thread reads it.
    std::atomic<size_t> ticks{0};
    timer.setSendContent([&](const std::string& text) {
        EXPECT_EQ(text, R"({"heartbeat":"kbd_heartbeat"})");
        ++ticks;
    });

    // Negative codes are dropped, so nothing counts as held. Code 0 below is a real key and is
    // kept.
    timer.updatePressKeys({-3, -1}, true);
    EXPECT_FALSE(timer.isRunning());
    timer.updatePressKeys({8, 0, 8}, true);
    EXPECT_THAT(timer.pressKeyValueMap, ElementsAre(8, 0));
    EXPECT_TRUE(timer.isRunning());
    // The first tick goes out at once.
    EXPECT_TRUE(ticksReach([&] { return ticks.load(); }, 1));

    testLoop().advance(0.03);
    EXPECT_TRUE(ticksReach([&] { return ticks.load(); }, 2));
    // Starting a running timer adds no tick of its own: the count goes from 2 to 3 with the next
    // interval.
    timer.start();
    testLoop().advance(0.03);
    EXPECT_TRUE(ticksReach([&] { return ticks.load(); }, 3));

    // A held mouse button keeps it going after the keys are up.
    timer.updateMouseKeys({1}, true);
    timer.updatePressKeys({8, 0, 99}, false);
    EXPECT_TRUE(timer.pressKeyValueMap.empty());
    EXPECT_TRUE(timer.isRunning());
    EXPECT_TRUE(timer.containsMouseKey(1));
    timer.updateMouseKeys({1}, false);
    EXPECT_FALSE(timer.isRunning());

    testLoop().advance(0.3);
    testLoop().drain();
    EXPECT_EQ(ticks.load(), 3u);
}

TEST(ControlEventTimerTest, ReleasingTheOwnerWhileRunningLeavesNoTick) {
    std::atomic<size_t> ticks{0};
    {
        // Goes out of scope with key 1 still held, so destruction alone has to end the ticks.
        ControlEventTimer timer;
        timer.setSendContent([&](const std::string&) { ++ticks; });
        timer.updatePressKeys({1}, true);
        EXPECT_TRUE(ticksReach([&] { return ticks.load(); }, 1));
    }
    testLoop().advance(1);
    testLoop().drain();
    EXPECT_EQ(ticks.load(), 1u);
}

TEST(HeartBeatTest, HeldKeysAndButtonsSendTheHeartBeatOnTheSessionHandle) {
    auto sender = std::make_shared<RecordingSender>();
    ControlEventManager manager(sender);
    manager.setEventTransform([](std::string_view text) { return std::string(text); });
    manager.setConnectionHandle(9);

    manager.handlerKeyboardEvent(0, true, false, 256);
    EXPECT_TRUE(ticksReach([&] { return sender->heartBeats(); }, 1));
    testLoop().advance(0.03);
    EXPECT_TRUE(ticksReach([&] { return sender->heartBeats(); }, 2));
    // The button goes down before the key comes up, so something is held throughout and the timer
    // never stops in between. A restart would send an extra tick at once.
    manager.sendMouseButton(0, true);
    manager.handlerKeyboardEvent(0, false, false, 256);
    testLoop().advance(0.03);
    EXPECT_TRUE(ticksReach([&] { return sender->heartBeats(); }, 3));
    manager.sendMouseButton(0, false);
    testLoop().advance(0.3);
    testLoop().drain();
    EXPECT_EQ(sender->heartBeats(), 3u);
    for (const auto& sent : sender->all())
        EXPECT_EQ(sent.handle, 9u);
}

TEST(HeartBeatTest, WithoutAHandleTheTimerRunsAndSendsNothing) {
    auto sender = std::make_shared<RecordingSender>();
    ControlEventManager manager(sender);
    manager.setEventTransform([](std::string_view text) { return std::string(text); });
    manager.sendMouseButton(1, true);
    EXPECT_TRUE(manager.heartBetaTimer().isRunning());
    // The manager's button 1 is listed in the timer as 2.
    EXPECT_TRUE(manager.heartBetaTimer().containsMouseKey(2));
    testLoop().advance(0.1);
    testLoop().drain();
    // This has to clear the held mouse button too, or the timer would keep running.
    manager.releaseAllKey();
    EXPECT_FALSE(manager.heartBetaTimer().isRunning());
    EXPECT_TRUE(sender->all().empty());
}

} // namespace
