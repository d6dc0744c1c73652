/*
 * Checks how the limits on page and event reports are fetched from the service, stored and
 * applied. The fixture puts fake key-value stores under the shared manager and resets that manager
 * around each test, so a reset inside a test acts as a new launch over the same stored data.
 */
#include "Common/Common/StatisticsEvent/PageEventSentManager.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "tests/integration/APITestSupport.h"

namespace {

using Limits = std::map<std::string, std::int64_t>;

class ReportLimitsIntegration : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        // Set before the reset, so that a manager created afterwards opens the fake stores.
        KeyValueStore::setOpener(stores.opener());
        PageEventSentManager::resetSharedForTesting();
    }
    void TearDown() override {
        PageEventSentManager::resetSharedForTesting();
        KeyValueStore::setOpener(nullptr);
        APIIntegrationTest::TearDown();
    }
    // The reply comes later, so this polls until both tables match and gives false if they never
    // do. Expect values that differ from the current ones, or the wait ends before the reply is
    // in.
    bool refreshed(const Limits& pages, const Limits& events) {
        PageEventSentManager::shared().refreshConfig();
        return testLoop().runUntil([&] {
            auto& manager = PageEventSentManager::shared();
            return manager.currentPageConfig() == pages && manager.currentReportConfig() == events;
        });
    }

    FakeKeyValueStores stores;
};

} // namespace

TEST_F(ReportLimitsIntegration, TheServicesLimitsAreAdoptedAndKept) {
    sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
        account.appViewscreenLimit = {{"login", 2}};
        account.eventReportLimit = {{"paste_files", 0}};
    });
    ASSERT_TRUE(refreshed({{"login", 2}}, {{"paste_files", 0}}));
    const auto sent = sharedDevService().hook().requests().back();
    EXPECT_EQ(sent.path, "/api/v1/tool/configures");
    EXPECT_NE(sent.body.find("app_viewscreen_limit"), std::string::npos);
    EXPECT_NE(sent.body.find("event_report_limit"), std::string::npos);

    // Asking also counts the event. A limit of 0 still lets the first one through and refuses the
    // second.
    EXPECT_TRUE(StatisticsEvent::canSendEvent("paste_files", {}));
    EXPECT_FALSE(StatisticsEvent::canSendEvent("paste_files", {}));

    // The next launch starts from what was stored, before the service answers.
    PageEventSentManager::resetSharedForTesting();
    PageEventSentManager::shared().loadStoredConfig();
    EXPECT_EQ(PageEventSentManager::shared().currentPageConfig(), (Limits{{"login", 2}}));
}

TEST_F(ReportLimitsIntegration, AReplyWithoutATableClearsItAndAFailureChangesNothing) {
    auto& hook = sharedDevService().hook();
    // This reply carries only the page table, so the event table is expected to be empty.
    hook.addFault({DevServiceFault::Kind::reply, "/api/v1/tool/configures", 0, 200,
                   R"({"code":0,"msg":"ok","data":{"app_viewscreen_limit":{"home":3}}})", 1});
    ASSERT_TRUE(refreshed({{"home", 3}}, {}));

    hook.addFault({DevServiceFault::Kind::notJSON, "/api/v1/tool/configures", 0, 200, {}, 1});
    PageEventSentManager::shared().refreshConfig();
    // The logged error shows that the bad reply has been handled. Without this wait the check
    // below could pass before it arrived.
    ASSERT_TRUE(testLoop().runUntil([&] { return !apiErrorLines().empty(); }));
    EXPECT_EQ(PageEventSentManager::shared().currentPageConfig(), (Limits{{"home", 3}}));
}
