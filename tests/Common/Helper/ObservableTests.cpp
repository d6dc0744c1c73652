/*
 * Pins down when an Observable calls back: a write only queues a delivery, which runs once the
 * test loop is drained. So the tests write first, change observers or handlers if they need to,
 * then call drain() and compare what the callbacks recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Common/Helper/Observable.h"
#include "tests/support/TestSupport.h"

TEST(Observable, EachWriteDeliversTheValueCurrentAtDelivery) {
    Observable<int> state(0);
    std::vector<int> first;
    std::vector<int> second;
    int completes = 0;
    state.addObserver([&](const int& v) { first.push_back(v); });
    state.addObserver([&](const int& v) { second.push_back(v); });
    state.setCompleteHandler([&] { ++completes; });

    state.setValue(1);
    state.setValue(2);
    EXPECT_TRUE(first.empty()); // never on the writer's turn
    testLoop().drain();

    // Two writes make two deliveries, but both run after the second write, so each reads 2 and the
    // value 1 is never seen.
    EXPECT_EQ(first, (std::vector<int>{2, 2}));
    EXPECT_EQ(second, (std::vector<int>{2, 2}));
    EXPECT_EQ(completes, 2);
}

TEST(Observable, ObserverAddedBeforeDeliveryIsCalledAndAddingDoesNotCall) {
    Observable<std::string> text("a");
    std::vector<std::string> seen;
    text.setValue("b");
    text.addObserver([&](const std::string& v) { seen.push_back(v); });
    EXPECT_TRUE(seen.empty());
    testLoop().drain();
    EXPECT_EQ(seen, std::vector<std::string>{"b"});
    EXPECT_EQ(text.value(), "b");
}

TEST(Observable, ReleasedBeforeDeliveryCallsNobody) {
    int calls = 0;
    auto state = std::make_unique<Observable<int>>(0);
    state->addObserver([&](const int&) { ++calls; });
    state->setCompleteHandler([&] { ++calls; });
    state->setValue(1);
    // The delivery is still queued here and must outlive the object without touching it.
    state.reset();
    testLoop().drain();
    EXPECT_EQ(calls, 0);
}

TEST(Observable, ClearedCompleteHandlerIsNotCalled) {
    Observable<int> state(0);
    int completes = 0;
    state.setCompleteHandler([&] { ++completes; });
    state.setValue(1);
    state.setCompleteHandler(nullptr);
    testLoop().drain();
    EXPECT_EQ(completes, 0);
}
