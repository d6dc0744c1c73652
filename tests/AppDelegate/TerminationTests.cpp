#include "Common/Tools/SystemCrashDelegate.h"
#include "Common/Tools/SystemCrashMonitor.h"
#include "tests/AppDelegate/ShellTestFixture.h"

#include <atomic>
#include <cstdlib>
#include <gmock/gmock.h>
#include <latch>
#include <thread>
#include <unistd.h>

namespace {

class Termination : public ShellTest {
protected:
    std::shared_ptr<FakeControlWindowController> openSession(const std::string& device) {
        auto controller = std::make_shared<FakeControlWindowController>(app->addWindow("ControlDeviceWindow"), device);
        delegate->controlWindowController.push_back(controller);
        return controller;
    }
};

TEST_F(Termination, WithoutSessionsReleasesTheEngineAndAnswersOnceWhenTheReleaseIsDone) {
    make();
    EXPECT_EQ(delegate->applicationShouldTerminate(), AppDelegate::TerminateReply::later);
    EXPECT_TRUE(delegate->willTerminal);
    EXPECT_EQ(pointerStops, 1);

    ASSERT_TRUE(testLoop().runUntil([&] { return !app->terminateReplies.empty(); }));
    EXPECT_EQ(engineReleases.load(), 1);
    EXPECT_THAT(app->terminateReplies, testing::ElementsAre(true));
    EXPECT_EQ(log.matching("ShouldTerminateLater with out close controlWindow").size(), 1u);
    EXPECT_EQ(log.matching("Streamer-releaseStreamerWhenTerminal finished:7").size(), 1u);
    EXPECT_EQ(log.matching("Streamer-reply terminate true").size(), 1u);

    // The fallback still fires later, but the request was answered already.
    testLoop().advance(2);
    EXPECT_EQ(app->terminateReplies.size(), 1u);
    EXPECT_TRUE(log.matching("with time out").empty());
}

TEST_F(Termination, WithSessionsClosesThemAndAnswersAfterTwoSecondsWhenNoneReleasesTheEngine) {
    make();
    auto first = openSession("device-a");
    auto second = openSession("device-b");
    delegate->controlWindowController.push_back(nullptr);

    delegate->applicationShouldTerminate();
    EXPECT_EQ(first->closed, 1);
    EXPECT_EQ(second->closed, 1);
    EXPECT_EQ(log.matching("ShouldTerminateLater").size(), 1u);

    testLoop().advance(1.9);
    EXPECT_TRUE(app->terminateReplies.empty());
    testLoop().advance(0.1);
    EXPECT_THAT(app->terminateReplies, testing::ElementsAre(true));
    EXPECT_EQ(log.matching("reply terminate true with time out").size(), 1u);
    EXPECT_EQ(engineReleases.load(), 0);
}

TEST_F(Termination, ASessionClosingDuringTerminationReleasesTheEngineOnceAndEndsBeforeTheFallback) {
    make();
    std::weak_ptr<AppDelegate> owner = delegate;
    for (const char* device : {"device-a", "device-b"}) {
        auto session = openSession(device);
        session->onClose = [owner] {
            if (auto d = owner.lock())
                d->releaseStreamerWhenTerminal();
        };
    }
    delegate->applicationShouldTerminate();
    ASSERT_TRUE(testLoop().runUntil([&] { return !app->terminateReplies.empty(); }));
    EXPECT_EQ(engineReleases.load(), 1);
    testLoop().advance(2);
    EXPECT_EQ(app->terminateReplies.size(), 1u);
}

// Sessions that end sooner than the 2 s answer: the engine goes as soon as the last control window left its list.
TEST_F(Termination, SessionsThatEndSoonerReleaseTheEngineWithoutWaitingForTheFallback) {
    make();
    std::weak_ptr<AppDelegate> owner = delegate;
    for (const char* device : {"device-a", "device-b"}) {
        auto session = openSession(device);
        FakeControlWindowController* raw = session.get();
        // The disconnect steps take the window out of the list a little later.
        session->onClose = [owner, raw] {
            DispatchQueue::main().asyncAfter(0.3, [owner, raw] {
                if (auto d = owner.lock())
                    std::erase_if(d->controlWindowController, [raw](const auto& entry) { return entry.get() == raw; });
            });
        };
    }
    delegate->applicationShouldTerminate();
    testLoop().advance(0.2);
    EXPECT_EQ(engineReleases.load(), 0);
    testLoop().advance(0.2);
    ASSERT_TRUE(testLoop().runUntil([&] { return !app->terminateReplies.empty(); }));
    EXPECT_EQ(engineReleases.load(), 1);
    EXPECT_EQ(log.matching("Streamer-reply terminate true").size(), 1u);
    testLoop().advance(2);
    EXPECT_EQ(app->terminateReplies.size(), 1u);
    EXPECT_TRUE(log.matching("with time out").empty());
}

TEST_F(Termination, TheHomeWindowsOwnRoomIsEndedBeforeTheEngineIsReleased) {
    make();
    auto home = std::make_shared<FakeWindowController>(app->addWindow("SpiltHomeWindow", ManagedWindowKind::home));
    home->home = true;
    delegate->windowController = home;
    delegate->applicationShouldTerminate();
    EXPECT_EQ(home->homeStreamerDisconnects, 1);
    ASSERT_TRUE(testLoop().runUntil([&] { return engineReleases == 1; }));
}

TEST_F(Termination, ReleasingTheEngineOutsideATerminationDoesNothing) {
    make().releaseStreamerWhenTerminal();
    testLoop().advance(3);
    EXPECT_EQ(engineReleases.load(), 0);
    EXPECT_TRUE(log.matching("releaseStreamerWhenTerminal").empty());
}

TEST_F(Termination, TheWillTerminateStepPersistsWhatTheLibrariesHold) {
    make().applicationWillTerminate();
    EXPECT_EQ(persistedBeforeExit, 1);
}

// A session the 2 s answer cut short leaves its room at an orderly quit, as it would on a fatal signal. The
// clean-ups run once per process: the check runs in a process of its own.
TEST_F(Termination, TheWillTerminateStepRunsTheCrashMonitorsCleanUps) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Session final : SystemCrashDelegate {
        void whenCrashDidCatched() override { (void)!::write(STDERR_FILENO, "left the room\n", 14); }
    };
    EXPECT_EXIT(
        {
            SystemCrashMonitor::addDelegate(std::make_shared<Session>());
            make().applicationWillTerminate();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "left the room\n");
}

TEST_F(Termination, TheWillTerminateStepWaitsForWorkStillRunningOnTheSharedWorkers) {
    make();
    std::latch started(1);
    std::latch release(1);
    std::atomic<bool> finished{false};
    DispatchQueue::global().async([&] {
        started.count_down();
        release.wait();
        finished = true;
    });
    started.wait();
    std::thread releaser([&] { release.count_down(); });
    delegate->applicationWillTerminate();
    EXPECT_TRUE(finished);
    releaser.join();
    EXPECT_TRUE(log.matching("background work still running").empty());
}

TEST_F(Termination, TheWaitForTheSharedWorkersIsBounded) {
    make();
    delegate->backgroundWorkGrace = 0;
    std::latch started(1);
    std::latch release(1);
    DispatchQueue::global().async([&] {
        started.count_down();
        release.wait();
    });
    started.wait();
    delegate->applicationWillTerminate();
    EXPECT_EQ(persistedBeforeExit, 1);
    EXPECT_EQ(log.matching("Quit: background work still running").size(), 1u);
    release.count_down();
    DispatchQueue::global().barrierSync([] {});
}

TEST_F(Termination, AnEngineReleaseThatNeverReturnsStillLetsTheProgramEnd) {
    auto entered = std::make_shared<std::latch>(1);
    auto release = std::make_shared<std::latch>(1);
    services.engine.deleteSelf = [entered, release] {
        entered->count_down();
        release->wait();
        return std::uint64_t(0);
    };
    make();
    delegate->applicationShouldTerminate();
    entered->wait();
    testLoop().advance(2);
    EXPECT_THAT(app->terminateReplies, testing::ElementsAre(true));

    delegate->applicationWillTerminate();
    // The delegate goes as the program ends; it must not wait for the engine.
    delegate.reset();
    EXPECT_EQ(log.matching("Quit: the engine's release has not returned").size(), 1u);
    release->count_down();
}

TEST_F(Termination, ClosingTheLastWindowQuitsOnlyWhenAskedToAndNotBeforeAStartAtLoginShowedAWindow) {
    struct Case {
        bool closeImmediately;
        bool startUp;
        bool quits;
    };
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    make();
    for (const auto& c : cases) {
        keyValueStorage->closeImmediately.set(c.closeImmediately);
        delegate->startUp = c.startUp;
        EXPECT_EQ(delegate->applicationShouldTerminateAfterLastWindowClosed(), c.quits);
    }
    EXPECT_EQ(log.matching("ShouldTerminateAfterLastWindowClosed:true").size(), 1u);
}

TEST_F(Termination, ResigningActiveReleasesTheKeysOfEverySession) {
    make();
    auto first = openSession("device-a");
    delegate->controlWindowController.push_back(nullptr);
    auto second = openSession("device-b");
    delegate->applicationWillResignActive();
    EXPECT_EQ(first->keysReleased, 1);
    EXPECT_EQ(second->keysReleased, 1);
}

TEST_F(Termination, BecomingActiveMarksTheReturnToTheFrontForAFifthOfASecond) {
    make().applicationWillBecomeActive();
    EXPECT_TRUE(delegate->dock().isAppFromBackgroundToFront);
    testLoop().advance(0.19);
    EXPECT_TRUE(delegate->dock().isAppFromBackgroundToFront);
    testLoop().advance(0.01);
    EXPECT_FALSE(delegate->dock().isAppFromBackgroundToFront);
}

} // namespace
