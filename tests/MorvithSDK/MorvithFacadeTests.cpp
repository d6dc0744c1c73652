#include "MorvithSDK/LogPool.h"
#include "MorvithSDK/Morvith.h"
#include "MorvithSDK/NetworkManager.h"
#include "MorvithSDK/StoredLogsFile.h"
#include "tests/MorvithSDK/MorvithTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace Morvith;
using MorvithTest::FakeTransport;
using MorvithTest::okEvent;

namespace {

std::vector<std::string> namesIn(const std::string& batch) {
    std::vector<std::string> names;
    if (auto events = decodeBatch(batch))
        for (const auto& e : *events)
            names.push_back(e.name);
    return names;
}

class MorvithFacade : public testing::Test {
protected:
    MorvithFacade() {
        config->setVantorURL("https://127.0.0.1:8443");
        config->setPath("/api/v1/event/report/batch");
        config->logLevel = DebugLevel::warning;
    }

    void setUp() { reporter.setup(config, ::Morvith::Morvith::Environment{transport, storedPath(), false}); }
    std::filesystem::path storedPath() const { return folder / "Velkor" / "StoredLogs.plist"; }
    void settle() { MorvithTest::settle(reporter.networkManager()->requestQueue()); }
    void tick(double seconds) {
        testLoop().advance(seconds);
        settle();
    }
    std::vector<std::vector<std::string>> sentNames() {
        std::vector<std::vector<std::string>> result;
        for (const auto& body : transport->bodies())
            result.push_back(namesIn(body));
        return result;
    }

    ScratchFolder folder;
    std::shared_ptr<MorvithConfig> config = std::make_shared<MorvithConfig>();
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    ::Morvith::Morvith reporter;
};

using Names = std::vector<std::vector<std::string>>;

} // namespace

TEST(MorvithConfigDefaults, AreThoseOfTheLibrary) {
    const MorvithConfig config;
    EXPECT_EQ(config.logCapacity.load(), 2);
    EXPECT_EQ(config.uploadTimeInterval.load(), 10.0);
    EXPECT_EQ(config.retryTime.load(), 1);
    EXPECT_EQ(config.retryTimeInterval.load(), 20.0);
    EXPECT_EQ(config.logLevel.load(), DebugLevel::info);
    EXPECT_EQ(config.vantorURL(), "");
    EXPECT_EQ(config.path(), "");
    EXPECT_FALSE(config.getRequestHeader());
    EXPECT_TRUE(config.requestPlugins().empty());
}

TEST_F(MorvithFacade, AFullListLeavesAtOnceAndASingleEventAtTheNextTick) {
    setUp();
    reporter.push(okEvent("a"));
    reporter.push(okEvent("b"));
    settle();
    EXPECT_EQ(sentNames(), (Names{{"a", "b"}}));

    reporter.push(okEvent("c"));
    tick(9.9);
    EXPECT_EQ(transport->count(), 1u);
    tick(0.1);
    EXPECT_EQ(sentNames(), (Names{{"a", "b"}, {"c"}}));
    tick(10);
    EXPECT_EQ(transport->count(), 2u);
}

TEST_F(MorvithFacade, CapacityOneSendsEveryPush) {
    config->logCapacity = 1;
    setUp();
    reporter.push(okEvent("a"));
    reporter.push(okEvent("b"));
    settle();
    EXPECT_EQ(sentNames(), (Names{{"a"}, {"b"}}));
}

TEST_F(MorvithFacade, CapacityAndIntervalAreReadOnceAtSetUp) {
    setUp();
    config->logCapacity = 1;
    config->uploadTimeInterval = 1;
    reporter.push(okEvent("a"));
    tick(5);
    EXPECT_EQ(transport->count(), 0u);
    tick(5);
    EXPECT_EQ(sentNames(), (Names{{"a"}}));
}

TEST_F(MorvithFacade, APushedEventIsSentAsItWasWhenPushed) {
    setUp();
    Event mine = okEvent("before", {{"state_num", 1}});
    reporter.push(mine);
    mine.name = "after";
    (*mine.compatibleParams)["state_num"] = 2;
    reporter.push(okEvent("other"));
    settle();
    ASSERT_EQ(transport->count(), 1u);
    auto sent = decodeBatch(transport->bodies().front()).value();
    EXPECT_EQ(sent.front().name, "before");
    EXPECT_EQ(sent.front().params->at("state_num"), "1");
}

TEST_F(MorvithFacade, FlushWithNothingPendingCompletesAtOnceOnTheCallingThread) {
    setUp();
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    reporter.flush([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, caller);
    settle();
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(MorvithFacade, FlushSendsWhatIsPendingAndCompletesAfterTheReply) {
    setUp();
    reporter.push(okEvent("client_heart_beat"));
    std::atomic<int> calls{0};
    reporter.flush([&] { ++calls; });
    settle();
    EXPECT_EQ(sentNames(), (Names{{"client_heart_beat"}}));
    EXPECT_EQ(calls.load(), 1);
}

TEST_F(MorvithFacade, ConcurrentPushesAreEachSentOnceAndThePoolStaysBounded) {
    config->logCapacity = 3;
    setUp();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                reporter.push(okEvent("e" + std::to_string(t) + "_" + std::to_string(i)));
        });
    }
    for (auto& thread : threads)
        thread.join();
    reporter.flush();
    settle();

    std::multiset<std::string> seen;
    for (const auto& batch : sentNames()) {
        EXPECT_LE(batch.size(), 3u);
        seen.insert(batch.begin(), batch.end());
    }
    EXPECT_EQ(seen.size(), size_t(kThreads * kPerThread));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            EXPECT_EQ(seen.count("e" + std::to_string(t) + "_" + std::to_string(i)), 1u);
    EXPECT_EQ(reporter.logPool()->freeCount(), 3u);
}

TEST_F(MorvithFacade, PushBeforeSetUpIsDropped) {
    reporter.push(okEvent("early"));
    bool completed = false;
    reporter.flush([&] { completed = true; });
    EXPECT_TRUE(completed);
    setUp();
    tick(10);
    EXPECT_EQ(transport->count(), 0u);
}

TEST_F(MorvithFacade, StoreLogsWritesKeptBatchesThenThePendingOnePrivately) {
    config->retryTime = 0;
    setUp();
    transport->fail();
    reporter.push(okEvent("a"));
    reporter.push(okEvent("b"));
    settle();
    reporter.push(okEvent("c"));
    reporter.storeLogs();

    auto stored = StoredLogsFile::decode(ScratchFolder::read(storedPath()));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ(namesIn((*stored)[0]), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(namesIn((*stored)[1]), (std::vector<std::string>{"c"}));
    struct stat info {};
    ASSERT_EQ(::stat(storedPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(MorvithFacade, NothingToStoreLeavesAnOlderFileAlone) {
    ScratchFolder::write(storedPath(), "older");
    ::Morvith::Morvith other;
    other.setup(config, ::Morvith::Morvith::Environment{transport, folder / "elsewhere.plist", false});
    other.storeLogs();
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.plist"));
    EXPECT_EQ(ScratchFolder::read(storedPath()), "older");
}

TEST_F(MorvithFacade, StoredBatchesComeBackAtSetUpAndLeaveAfterTheFirstDelivery) {
    const std::string older = encodeBatch(std::vector<Event>{okEvent("old")}).value();
    ScratchFolder::write(storedPath(), StoredLogsFile::encode({older, older + " "}));
    setUp();
    EXPECT_FALSE(std::filesystem::exists(storedPath()));
    settle();
    EXPECT_EQ(transport->count(), 0u);

    reporter.push(okEvent("new"));
    reporter.flush();
    settle();
    EXPECT_EQ(sentNames(), (Names{{"new"}, {"old"}, {"old"}}));
}

TEST_F(MorvithFacade, AStoredFileOfAnotherShapeIsDeletedAndYieldsNothing) {
    ScratchFolder::write(storedPath(), "<plist version=\"1.0\"><dict/></plist>");
    setUp();
    EXPECT_FALSE(std::filesystem::exists(storedPath()));
    reporter.push(okEvent("new"));
    reporter.flush();
    settle();
    EXPECT_EQ(sentNames(), (Names{{"new"}}));
}
