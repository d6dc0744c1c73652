/*
 * Checks how promises settle, chain, combine and time out. Continuations are delivered through the
 * main queue, so a test settles a promise, then drains or advances testLoop(), then looks at the
 * result. Delays in retry, timeout and after follow the loop's hand-moved clock, which starts at
 * 0. The settled state itself can be read without a drain.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Promise.h"
#include "tests/support/TestSupport.h"

namespace {

// The code tells failures apart, so a test can check which one came through a chain.
Error failure(int code = 1) { return Error("Test", code, "failed"); }

} // namespace

// Even for a promise that is already fulfilled, the callback waits for the main queue, so code
// after done() runs before it does.
TEST(Promise, ContinuationsRunOnTheMainQueueAfterTheCallReturns) {
    int seen = 0;
    auto chain = Promise<int>::fulfilled(3).done([&](const int& v) { seen = v; });
    EXPECT_EQ(seen, 0);
    testLoop().drain();
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(chain.isFulfilled());
}

// The rejection passes over then, runs ensure, which hands it on unchanged, and ends at
// catchError. That turns the chain back into a fulfilled one, so the final done runs and sets the
// flag the test waits for.
TEST(Promise, RejectionSkipsThenAndRunsCatchAndEnsureOnceOnMain) {
    int thenCalls = 0;
    int catchCalls = 0;
    int ensureCalls = 0;
    bool allOnMain = true;
    std::atomic<bool> finished{false};

    DispatchQueue worker("test.promise");
    auto [first, resolver] = Promise<int>::pending();
    auto chain = first.then([&](const int& v) {
                          ++thenCalls;
                          return v + 1;
                      })
                     .ensure([&] {
                         ++ensureCalls;
                         allOnMain = allOnMain && DispatchQueue::isMainThread();
                     })
                     .catchError([&](const Error& e) {
                         ++catchCalls;
                         allOnMain = allOnMain && DispatchQueue::isMainThread();
                         EXPECT_EQ(e.code(), 9);
                     })
                     .done([&](const Void&) { finished = true; });
    // Rejected on a worker thread to show that the callbacks still move to main. The resolver is
    // copied under a new name because C++17 lambdas can't capture a structured binding directly.
    worker.async([r = resolver] { r.reject(failure(9)); });

    ASSERT_TRUE(testLoop().runUntil([&] { return finished.load(); }));
    EXPECT_EQ(thenCalls, 0);
    EXPECT_EQ(catchCalls, 1);
    EXPECT_EQ(ensureCalls, 1);
    EXPECT_TRUE(allOnMain);
}

// A promise returned from then is unwrapped before the next step: 2 becomes a promise of 20, the
// next callback receives the plain 20, and the chain ends with "20".
TEST(Promise, ThenChainsPromisesAndPlainValues) {
    std::string result;
    auto chain = Promise<int>::fulfilled(2)
                     .then([](const int& v) { return Promise<int>::fulfilled(v * 10); })
                     .then([](const int& v) { return std::to_string(v); })
                     .done([&](const std::string& s) { result = s; });
    testLoop().drain();
    EXPECT_EQ(result, "20");
}

// The handler may return a value or a promise. A promise that did not fail skips it, so the second
// one keeps its 1 instead of taking 5.
TEST(Promise, RecoverTurnsARejectionIntoAValue) {
    auto recovered = Promise<int>::rejected(failure()).recover([](const Error&) { return 5; });
    auto untouched = Promise<int>::fulfilled(1).recover([](const Error&) { return Promise<int>::fulfilled(5); });
    testLoop().drain();
    EXPECT_EQ(recovered.value(), 5);
    EXPECT_EQ(untouched.value(), 1);
}

TEST(Promise, RetryRunsAgainAfterTheDelayUntilItSucceeds) {
    std::vector<double> attempts;
    // At most three attempts, 4 apart, with no condition. The body fails while fewer than three
    // attempts are recorded, so it runs at 0, 4 and 8 and the third gives 7. The delay stays the
    // same between attempts.
    auto result = retry(3, 4, nullptr, [&] {
        attempts.push_back(testLoop().clock().now());
        return attempts.size() < 3 ? Promise<int>::rejected(failure()) : Promise<int>::fulfilled(7);
    });
    testLoop().advance(20);
    EXPECT_EQ(attempts, (std::vector<double>{0, 4, 8}));
    EXPECT_EQ(result.value(), 7);
}

TEST(Promise, RetryPassesTheLastFailureOnWhenAttemptsRunOutOrTheConditionRefuses) {
    struct Case {
        // Counts the first run too, so 1 means no retry.
        int maxAttempts;
        // Asked after a failure whether to try again; with null, the attempt limit alone decides.
        std::function<bool(const Error&)> condition;
        size_t expectedRuns;
    };
    const std::vector<Case> cases = {
        {3, nullptr, 3},
        {1, nullptr, 1},
        {5, [](const Error& e) { return e.code() < 2; }, 2},
    };
    for (const auto& c : cases) {
        int runs = 0;
        // Each failure carries its run number as the code. In the last case, code 1 passes the
        // test for below 2 and is retried, code 2 is refused, so two of the five attempts are used
        // and the error passed on has code 2.
        auto result = retry(c.maxAttempts, 1, c.condition, [&] { return Promise<Void>::rejected(failure(++runs)); });
        testLoop().advance(100);
        EXPECT_EQ(static_cast<size_t>(runs), c.expectedRuns);
        ASSERT_TRUE(result.isRejected());
        EXPECT_EQ(result.error()->code(), static_cast<int>(c.expectedRuns));
    }
}

// Both limits fall at 10. The fast promise is fulfilled at 5 and keeps its value; the slow one is
// still pending at 9.9 and is rejected when the clock reaches 10.
TEST(Promise, TimeoutRejectsAtTheDeadlineUnlessSettledFirst) {
    auto [slow, slowResolver] = Promise<int>::pending();
    auto [fast, fastResolver] = Promise<int>::pending();
    auto slowTimed = slow.timeout(10);
    auto fastTimed = fast.timeout(10);
    testLoop().advance(5);
    fastResolver.fulfill(1);
    testLoop().advance(4.9);
    EXPECT_TRUE(slowTimed.isPending());
    testLoop().advance(0.1);
    ASSERT_TRUE(slowTimed.isRejected());
    EXPECT_TRUE(slowTimed.error()->is(PromiseError::domain, PromiseError::timedOut));
    EXPECT_EQ(fastTimed.value(), 1);
    slowResolver.fulfill(2); // late results are ignored
    EXPECT_TRUE(slowTimed.isRejected());
}

// The first settlement wins, and later calls on the resolver change nothing. No drain is needed,
// since the value is set by the call itself.
TEST(Promise, SettlesOnlyOnce) {
    auto [p, r] = Promise<int>::pending();
    r.fulfill(1);
    r.reject(failure());
    r.fulfill(2);
    EXPECT_EQ(p.value(), 1);
}

// Without a resolver nobody could settle the promise, and its waiters would hang. The copy in kept
// outlives the block, and the end of r rejects it as abandoned.
TEST(Promise, ReleasingEveryResolverOfAPendingPromiseRejectsIt) {
    std::optional<Promise<int>> kept;
    {
        auto [p, r] = Promise<int>::pending();
        kept = p;
    }
    ASSERT_TRUE(kept->isRejected());
    EXPECT_TRUE(kept->error()->is(PromiseError::domain, PromiseError::abandoned));
}

TEST(Promise, WhenKeepsOrderAndFailsOnTheFirstRejection) {
    auto [a, ra] = Promise<int>::pending();
    auto [b, rb] = Promise<int>::pending();
    auto all = when(std::vector<Promise<int>>{a, b});
    // Fulfilled in reverse, so the result shows that values follow the order of the input, not of
    // arrival.
    rb.fulfill(2);
    ra.fulfill(1);
    testLoop().drain();
    EXPECT_EQ(all.value(), (std::vector<int>{1, 2}));

    auto failing = when(std::vector<Promise<int>>{Promise<int>::fulfilled(1), Promise<int>::rejected(failure(4))});
    testLoop().drain();
    ASSERT_TRUE(failing.isRejected());
    EXPECT_EQ(failing.error()->code(), 4);

    // With nothing to wait for, the combined promise is fulfilled at once, before any drain.
    auto none = when(std::vector<Promise<int>>{});
    EXPECT_TRUE(none.isFulfilled());
}

// Promises of different types are passed as separate arguments, and the tuple keeps their
// positions.
TEST(Promise, WhenOfMixedTypesGivesATuple) {
    auto both = when(Promise<int>::fulfilled(1), Promise<std::string>::fulfilled("x"));
    testLoop().drain();
    ASSERT_TRUE(both.isFulfilled());
    EXPECT_EQ(std::get<0>(*both.value()), 1);
    EXPECT_EQ(std::get<1>(*both.value()), "x");
}

TEST(Promise, RaceTakesTheFirstToSettle) {
    // The slower promise comes first in the list, so winning depends on time and not on position.
    // At 1 just the second timer has fired.
    auto first = race(std::vector<Promise<int>>{after(3).map([](const Void&) { return 3; }),
                                                after(1).map([](const Void&) { return 1; })});
    testLoop().advance(1);
    EXPECT_EQ(first.value(), 1);
}

TEST(Promise, MoveOnlyBodiesAreAccepted) {
    // Capturing a unique_ptr makes the callback move-only, so this compiles only if done() does
    // not need to copy it.
    auto owned = std::make_unique<int>(8);
    int seen = 0;
    auto chain = Promise<Void>::fulfilled({}).done([owned = std::move(owned), &seen](const Void&) { seen = *owned; });
    testLoop().drain();
    EXPECT_EQ(seen, 8);
}
