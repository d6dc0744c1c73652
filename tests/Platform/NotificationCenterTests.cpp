/*
 * Checks who receives a notification, on which thread, and when an observation ends. An observer
 * registered without a queue has run by the time post returns, so those tests check their counters
 * at once. One registered with the main queue is called when testLoop() drains. An observation
 * lasts as long as its token, or as long as the dispose bag that holds it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationDisposeBag.h"
#include "Platform/NotificationToken.h"
#include "tests/support/TestSupport.h"

TEST(NotificationCenter, DestroyingTheTokenEndsTheObservation) {
    NotificationCenter center;
    int calls = 0;
    // Held in an optional so that the test can end the observation early with reset().
    std::optional<NotificationToken> token = center.observe("ping", nullptr, nullptr, [&](const Notification&) { ++calls; });
    center.post("ping");
    token.reset();
    center.post("ping");
    EXPECT_EQ(calls, 1);
}

// The filter compares addresses, not values: a and b both hold 0 yet count as different senders.
// The post from &a reaches windowA and the unfiltered observer; the post without a sender reaches
// the unfiltered one alone, which gives 1, 0 and 2.
TEST(NotificationCenter, ObjectFilterKeepsWindowsApart) {
    NotificationCenter center;
    int windowA = 0;
    int windowB = 0;
    int anyone = 0;
    const int a = 0;
    const int b = 0;
    auto ta = center.observe("didClickConnectStateView", &a, nullptr, [&](const Notification&) { ++windowA; });
    auto tb = center.observe("didClickConnectStateView", &b, nullptr, [&](const Notification&) { ++windowB; });
    auto tn = center.observe("didClickConnectStateView", nullptr, nullptr, [&](const Notification&) { ++anyone; });
    center.post("didClickConnectStateView", &a);
    center.post("didClickConnectStateView");
    EXPECT_EQ(windowA, 1);
    EXPECT_EQ(windowB, 0);
    EXPECT_EQ(anyone, 2);
}

TEST(NotificationCenter, UserInfoIsTyped) {
    NotificationCenter center;
    // An optional, so that a delivered ID of 0 differs from no delivery at all.
    std::optional<uint32_t> taskId;
    auto token = center.observe("pasteFileProcessWindowClose", nullptr, nullptr, [&](const Notification& n) {
        if (auto* v = n.info<uint32_t>("taskID"))
            taskId = *v;
    });
    // The value is stored as uint32_t, the type the observer asks for; a bare 0 would be stored as
    // an int.
    center.post("pasteFileProcessWindowClose", nullptr, {{"taskID", uint32_t{0}}});
    EXPECT_EQ(taskId, 0u);
}

TEST(NotificationCenter, MainQueueObserverGetsWorkerPostsOnMainAndNothingAfterRemoval) {
    NotificationCenter center;
    std::atomic<int> calls{0};
    bool onMain = false;
    std::optional<NotificationToken> token =
        center.observe("refreshHomeData", nullptr, &DispatchQueue::main(), [&](const Notification&) {
            onMain = DispatchQueue::isMainThread();
            ++calls;
        });
    DispatchQueue worker("test.poster");
    // sync returns after the post is made, so the delivery is already queued on main, yet the
    // count stays 0 until the drain.
    worker.sync([&] { center.post("refreshHomeData"); });
    EXPECT_EQ(calls, 0);
    testLoop().drain();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);

    worker.sync([&] { center.post("refreshHomeData"); });
    // Removal has to cancel deliveries already queued as well, because the callback's captures may
    // be gone by the time the main queue gets to them.
    token.reset(); // removed while the delivery is still queued
    testLoop().drain();
    EXPECT_EQ(calls, 1);
}

// The same name is observed on two centres and posted once on each while the bag lives. Counts of
// 1 show that posts don't cross between centres, and that the bag's end removed both observers
// before the second round of posts.
TEST(NotificationDisposeBag, RemovesObserversFromTheirOwnCentres) {
    int defaults = 0;
    int workspace = 0;
    {
        NotificationDisposeBag bag;
        bag.add(NotificationCenter::defaultCenter().addObserver("bag.test", nullptr, nullptr,
                                                                [&](const Notification&) { ++defaults; }));
        // The trailing true marks the observer as belonging to the workspace centre, so the bag
        // removes it there and not from the default one.
        bag.add(NotificationCenter::workspaceCenter().addObserver("bag.test", nullptr, nullptr,
                                                                  [&](const Notification&) { ++workspace; }),
                true);
        NotificationCenter::defaultCenter().post("bag.test");
        NotificationCenter::workspaceCenter().post("bag.test");
    }
    NotificationCenter::defaultCenter().post("bag.test");
    NotificationCenter::workspaceCenter().post("bag.test");
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(workspace, 1);
    NotificationDisposeBag empty; // an empty bag removes nothing
}
