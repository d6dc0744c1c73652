#include "Common/Storage/VersionUpdateMessageManager.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Record = std::vector<std::map<std::string, bool>>;

class VersionUpdateMessageManagerTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        manager.setVersionProvider([this] { return running; });
        manager.setPopInfosFetch([this](const std::optional<std::string>& source) {
            requests.push_back(source);
            auto [promise, resolver] = Promise<VersionUpdateMessage>::pending();
            resolvers.push_back(resolver);
            return promise;
        });
        manager.setPresenter({[this] { return homeInFront; }, [this](const auto& infos) { shown.push_back(infos); }});
    }

    void reply(const std::string& data) {
        auto decoded = json::decode<VersionUpdateMessage>(data);
        if (decoded)
            resolvers.back().fulfill(decoded.value());
        else
            resolvers.back().reject(decoded.error());
        testLoop().drain();
    }

    void setRecord(const Record& record) {
        auto& settings = KeyValueStorageManager::shared();
        settings.updateMessageStart.set(true);
        settings.updateMessageVerson.set(record);
    }
    Record record() { return KeyValueStorageManager::shared().updateMessageVerson.get().value_or(Record{}); }

    VersionUpdateMessageManager manager;
    std::string running = "1.3.0";
    bool homeInFront = true;
    std::vector<std::optional<std::string>> requests;
    std::vector<Resolver<VersionUpdateMessage>> resolvers;
    std::vector<VersionUpdateMessageManager::PopUpInfos> shown;
};

constexpr const char* kTwoPages = R"({"popups":[{"enable":true,"title":"A"},{"enable":true,"title":"B"}]})";

TEST_F(VersionUpdateMessageManagerTest, TheVeryFirstRunAsksWithoutASourceVersion) {
    manager.fetchingPopInfos();
    EXPECT_TRUE(KeyValueStorageManager::shared().updateMessageStart.get());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], std::nullopt);
    reply(kTwoPages);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].size(), 2u);
    EXPECT_EQ(record(), (Record{{{"1.3.0", true}}}));
}

TEST_F(VersionUpdateMessageManagerTest, WhichSourceVersionIsNamed) {
    struct Case {
        Record record;
        std::string running;
        std::optional<std::optional<std::string>> source; // outer nothing: no request
    };
    const Case cases[] = {
        {{{{"1.2.0", true}}}, "1.2.0", std::nullopt},
        {{{{"1.2.0", true}}}, "1.3.0", std::optional<std::string>("1.2.0")},
        {{{{"1.3.0", false}}}, "1.3.0", std::optional<std::string>("1.3.0")},
        {{{{"1.2.0", true}}, {{"1.3.0", false}}}, "1.3.0", std::optional<std::string>("1.2.0")},
        {{{{"1.1.0", false}}, {{"1.2.0", false}}}, "1.3.0", std::optional<std::string>("1.1.0")},
        {{{}, {{"1.1.0", false}}}, "1.3.0", std::optional<std::string>("1.1.0")},
        {{}, "1.3.0", std::optional<std::string>("1.3.0")},
        {{{{"1.10.0", false}}}, "1.9.0", std::nullopt},
        {{{{"1.10.0", false}}}, "1.10", std::nullopt},
    };
    for (const auto& c : cases) {
        setRecord(c.record);
        running = c.running;
        requests.clear();
        manager.fetchingPopInfos();
        if (!c.source) {
            EXPECT_TRUE(requests.empty()) << c.running;
            continue;
        }
        ASSERT_EQ(requests.size(), 1u) << c.running;
        EXPECT_EQ(requests[0], *c.source) << c.running;
        reply(R"({"popups":[]})");
    }
}

TEST_F(VersionUpdateMessageManagerTest, ShownPagesAreRecordedAndNotAskedForAgain) {
    setRecord({{{"1.2.0", true}}});
    manager.fetchingPopInfos();
    reply(kTwoPages);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(record(), (Record{{{"1.2.0", true}}, {{"1.3.0", true}}}));
    manager.fetchingPopInfos();
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(VersionUpdateMessageManagerTest, NoEnabledPagesRecordsFalseAndAsksAgainNextTime) {
    setRecord({{{"1.3.0", false}}});
    manager.fetchingPopInfos();
    reply(R"({"popups":[{"enable":false,"title":"A"}]})");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(record(), (Record{{{"1.3.0", false}}}));
    manager.fetchingPopInfos();
    EXPECT_EQ(requests.size(), 2u);
    // A later attempt that shows pages turns the entry true in place.
    reply(kTwoPages);
    EXPECT_EQ(record(), (Record{{{"1.3.0", true}}}));
}

TEST_F(VersionUpdateMessageManagerTest, OnlyEnabledPagesAreShownInReplyOrder) {
    manager.fetchingPopInfos();
    reply(R"({"popups":[{"enable":false,"title":"A"},{"title":"B"},{"enable":true,"title":"C","btn_text":"Go"}]})");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 1u);
    EXPECT_EQ(shown[0][0].title, "C");
    EXPECT_EQ(shown[0][0].btnText, "Go");
}

TEST_F(VersionUpdateMessageManagerTest, NothingToShowOrNoHomePageRecordsFalse) {
    for (const char* data : {"{}", kTwoPages}) {
        homeInFront = std::string(data) == "{}";
        KeyValueStorageManager::shared().updateMessageStart.set(false);
        KeyValueStorageManager::shared().updateMessageVerson.set(std::nullopt);
        manager.fetchingPopInfos();
        reply(data);
        EXPECT_TRUE(shown.empty()) << data;
        EXPECT_EQ(record(), (Record{{{"1.3.0", false}}})) << data;
    }
}

TEST_F(VersionUpdateMessageManagerTest, ACallWhileAskingDoesNothing) {
    manager.fetchingPopInfos();
    manager.fetchingPopInfos();
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(manager.isLoading());
    reply("{}");
    EXPECT_FALSE(manager.isLoading());
}

TEST_F(VersionUpdateMessageManagerTest, AFailedRequestRecordsNothing) {
    LogCapture log;
    manager.fetchingPopInfos();
    reply(R"({"popups":[{"enable":"yes"}]})");
    EXPECT_FALSE(manager.isLoading());
    EXPECT_EQ(KeyValueStorageManager::shared().updateMessageVerson.get(), std::nullopt);
    EXPECT_EQ(log.matching("开关需求-查询后台配置-error - ").size(), 1u);
    // The first run is over even so: the next attempt names the running version.
    manager.fetchingPopInfos();
    EXPECT_EQ(requests.back(), "1.3.0");
}

TEST(VersionComparison, RunsOfDigitsCompareByValue) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"1.10.0", "1.9.0", 1}, {"1.2", "1.2.0", -1}, {"1.2.0", "1.2.0", 0}, {"2.0", "10.0", -1},
        {"1.02", "1.2", 0},     {"1.2a", "1.2b", -1}, {"", "0", -1},         {"1.3.0", "1.2.9", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionUpdateMessageManager::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(VersionUpdateMessageManager::compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

} // namespace
