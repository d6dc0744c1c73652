/*
 * Checks how OperationQueue hands out its slots as operations start, finish and get cancelled.
 * Step writes to a shared log when it starts and then stays executing until the test calls end(),
 * which lets a test freeze the queue in a known state. After each change the tests run testLoop()
 * so the queue can start what comes next.
 */
#include "Platform/OperationQueue.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Runs until the test ends it.
class Step final : public Operation {
public:
    // Keeps a reference to the log, so the log has to outlive the step.
    Step(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // Opens finish() to the tests. It returns true for the call that ends the operation and false
    // for a repeat.
    bool end() { return finish(); }
    int cancelledWhileRunning = 0;

protected:
    // Returns without finishing, so the operation keeps its slot until end() is called.
    void main() override { log_.push_back("start " + name_); }
    // Counts cancellations that reach a running step; one cancelled while waiting does not get
    // this call.
    void didCancel() override { ++cancelledWhileRunning; }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// With a limit of 2, a and b start while c and d wait. Ending b frees one slot: its completion
// block runs, then c starts, and three operations (a, c, d) remain.
TEST(OperationQueueTest, RunsInArrivalOrderWithinItsLimit) {
    std::vector<std::string> log;
    OperationQueue queue(2);
    std::vector<std::shared_ptr<Step>> steps;
    for (const char* name : {"a", "b", "c", "d"}) {
        steps.push_back(std::make_shared<Step>(name, log));
        steps.back()->setCompletionBlock([&log, name] { log.push_back(std::string("done ") + name); });
        queue.addOperation(steps.back());
    }
    testLoop().drain();
    EXPECT_THAT(log, ElementsAre("start a", "start b"));
    EXPECT_EQ(queue.executingCount(), 2u);
    EXPECT_EQ(queue.operationCount(), 4u);

    EXPECT_TRUE(steps[1]->end());
    EXPECT_FALSE(steps[1]->end());
    testLoop().drain();
    EXPECT_THAT(log, ElementsAre("start a", "start b", "done b", "start c"));
    EXPECT_TRUE(steps[1]->isFinished());
    EXPECT_EQ(queue.operationCount(), 3u);
}

TEST(OperationQueueTest, ACancelledOperationThatWaitsNeverRunsAndGivesBackItsSlot) {
    std::vector<std::string> log;
    OperationQueue queue(1);
    auto first = std::make_shared<Step>("first", log);
    auto waiting = std::make_shared<Step>("waiting", log);
    auto last = std::make_shared<Step>("last", log);
    for (const auto& step : {first, waiting, last})
        queue.addOperation(step);
    testLoop().drain();
    // Cancelled in different states: the waiting step is skipped for good, while the running one
    // is merely told and keeps the single slot until it ends itself. Once it does, "last" starts.
    waiting->cancel();
    first->cancel();
    EXPECT_EQ(first->cancelledWhileRunning, 1);
    EXPECT_FALSE(first->isFinished());
    first->end();
    testLoop().drain();
    EXPECT_THAT(log, ElementsAre("start first", "start last"));
    EXPECT_TRUE(waiting->isFinished());
    EXPECT_EQ(waiting->cancelledWhileRunning, 0);
}

TEST(OperationQueueTest, OperationsMayFinishOnAnyThread) {
    std::vector<std::string> log;
    OperationQueue queue(1);
    auto first = std::make_shared<Step>("first", log);
    auto second = std::make_shared<Step>("second", log);
    queue.addOperation(first);
    queue.addOperation(second);
    testLoop().drain();
    // The step ends on a foreign thread, so the test runs the loop until the second one has taken
    // over the slot.
    std::thread([first] { first->end(); }).join();
    EXPECT_TRUE(testLoop().runUntil([&] { return second->isExecuting(); }));
}

} // namespace
