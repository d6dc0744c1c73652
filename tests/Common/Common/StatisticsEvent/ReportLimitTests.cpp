#include "Common/Common/StatisticsEvent/PageEventSentManager.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEventID.h"
#include "Common/Common/StatisticsEvent/StatisticsPageID.h"
#include "Common/Storage/Network/APIError.h"
#include "Platform/fake/FakeKeyValueStore.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

constexpr double kDay = 86400;

class ReportLimits : public testing::Test {
protected:
    ReportLimits() {
        setenv("TZ", "UTC", 1);
        tzset();
        KeyValueStore::setOpener(stores.opener());
        PageEventSentManager::resetSharedForTesting();
        // 2026-01-01 10:00 UTC: the day has hours left on both sides.
        testLoop().manualClock().setWallStart(ManualClock::kDefaultWallStart + 10 * 3600);
    }
    ~ReportLimits() override {
        PageEventSentManager::resetSharedForTesting();
        KeyValueStore::setOpener(nullptr);
    }

    static bool view(const std::string& title) {
        return StatisticsEvent::canSendEvent(StatisticsEventID::appViewScreen, {{StatisticParamKey::title, title}});
    }
    static bool event(std::string_view id) { return StatisticsEvent::canSendEvent(id, {}); }
    std::optional<std::int32_t> count(const char* store, const std::string& name) {
        return stores.store(store)->int32Value("Number_" + name);
    }

    FakeKeyValueStores stores;
};

} // namespace

TEST_F(ReportLimits, ByDefaultOnlyTheHomePageIsViewedAndOnlyOnceADay) {
    EXPECT_TRUE(view(StatisticsPageID::home.data()));
    EXPECT_FALSE(view("home"));
    EXPECT_FALSE(view(std::string(StatisticsPageID::login)));
    EXPECT_TRUE(event(StatisticsEventID::click_setting_auto_start));
    EXPECT_TRUE(event(StatisticsEventID::click_setting_auto_start));

    // A page view that passes counts under its title and under the page-view id.
    EXPECT_EQ(count(PageEventSentManager::kPageStoreID, "home"), 1);
    EXPECT_EQ(count(PageEventSentManager::kReportStoreID, "$AppViewScreen"), 1);
    EXPECT_EQ(count(PageEventSentManager::kReportStoreID, "click_setting_auto_start"), 2);

    testLoop().advance(14 * 3600);
    EXPECT_TRUE(view("home"));
}

TEST_F(ReportLimits, APageLimitOfTwoBlocksTheThirdViewOfTheDay) {
    PageEventSentManager::shared().saveConfig({{"login", 2}});
    EXPECT_TRUE(view("login"));
    EXPECT_TRUE(view("login"));
    EXPECT_FALSE(view("login"));
    EXPECT_EQ(count(PageEventSentManager::kPageStoreID, "login"), 2);
    // "home" has no limit now: blocked.
    EXPECT_FALSE(view("home"));

    testLoop().advance(kDay);
    EXPECT_TRUE(view("login"));
    EXPECT_EQ(count(PageEventSentManager::kPageStoreID, "login"), 1);
}

TEST_F(ReportLimits, MinusOneAlwaysPassesAndStillCounts) {
    auto& manager = PageEventSentManager::shared();
    manager.saveConfig({{"setting", -1}});
    manager.saveReportConfig({{"click_setting_about", -1}, {"click_mine_qa", 0}});
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(view("setting"));
        EXPECT_TRUE(event("click_setting_about"));
    }
    EXPECT_EQ(count(PageEventSentManager::kPageStoreID, "setting"), 5);
    EXPECT_EQ(count(PageEventSentManager::kReportStoreID, "click_setting_about"), 5);
    // Zero still lets the first report of a day through.
    EXPECT_TRUE(event("click_mine_qa"));
    EXPECT_FALSE(event("click_mine_qa"));
}

TEST_F(ReportLimits, APageViewWithoutAUsableTitleIsBlockedAndNotCounted) {
    using P = std::vector<StatisticsParam>;
    const P cases[] = {P{}, P{{StatisticParamKey::title, ""}}, P{{StatisticParamKey::title, 7}},
                       P{{StatisticParamKey::source, "home"}}};
    for (const auto& params : cases)
        EXPECT_FALSE(StatisticsEvent::canSendEvent(StatisticsEventID::appViewScreen, params));
    EXPECT_TRUE(stores.store(PageEventSentManager::kPageStoreID)->allKeys().empty());
    EXPECT_TRUE(stores.store(PageEventSentManager::kReportStoreID)->allKeys().empty());
}

TEST_F(ReportLimits, StoresThatCannotOpenLetEverythingThroughAndCountNothing) {
    stores.unopenable = {PageEventSentManager::kPageStoreID, PageEventSentManager::kReportStoreID};
    PageEventSentManager::shared().saveReportConfig({{"click_mine_qa", 1}});
    EXPECT_TRUE(view("home"));
    EXPECT_TRUE(view("home"));
    EXPECT_TRUE(event("click_mine_qa"));
    EXPECT_TRUE(event("click_mine_qa"));
}

TEST_F(ReportLimits, StoredLimitsComeBackAndBrokenOnesAreIgnored) {
    PageEventSentManager::shared().saveConfig({{"login", 3}});
    PageEventSentManager::shared().saveReportConfig({{"paste_files", 1}});
    PageEventSentManager::resetSharedForTesting();
    auto& manager = PageEventSentManager::shared();
    manager.loadStoredConfig();
    EXPECT_EQ(manager.currentPageConfig(), (std::map<std::string, std::int64_t>{{"login", 3}}));
    EXPECT_EQ(manager.currentReportConfig(), (std::map<std::string, std::int64_t>{{"paste_files", 1}}));

    stores.store(PageEventSentManager::kPageStoreID)->setString("pageEventSentConfig", R"({"login":"3"})");
    stores.store(PageEventSentManager::kReportStoreID)->setString("reportEventSentConfig", "not json");
    PageEventSentManager::resetSharedForTesting();
    PageEventSentManager::shared().loadStoredConfig();
    EXPECT_EQ(PageEventSentManager::shared().currentPageConfig(), (std::map<std::string, std::int64_t>{{"home", 1}}));
    EXPECT_TRUE(PageEventSentManager::shared().currentReportConfig().empty());
}

TEST_F(ReportLimits, TheLimitsAreStoredAsAJSONObject) {
    PageEventSentManager::shared().saveConfig({{"login", 2}, {"home", 1}});
    auto text = stores.store(PageEventSentManager::kPageStoreID)->string("pageEventSentConfig");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"login\": 2"), std::string::npos) << *text;
}

TEST(StatisticsErrorInfo, AnyErrorCarriesItsCodeDescriptionAndDebugText) {
    EXPECT_FALSE(StatisticsEvent::errorInfo(std::nullopt));

    const Error failure("HTTPClientError", 2, "could not connect");
    auto info = StatisticsEvent::errorInfo(
        failure, std::map<std::string, std::string>{{"errorDetail", "retry"}, {"device_id", "d1"}});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->code, 2);
    EXPECT_EQ(info->message, "could not connect");
    ASSERT_TRUE(info->details);
    EXPECT_EQ(info->details->at("errorDetail"), "Error Domain=HTTPClientError Code=2 \"could not connect\"  retry");
    EXPECT_EQ(info->details->at("device_id"), "d1");
}

TEST(StatisticsErrorInfo, AnEngineErrorHasNoDetailsEvenWithExtras) {
    auto info = StatisticsEvent::errorInfo(Error("StreamerError", 22201, "the room has no handle"),
                                           std::map<std::string, std::string>{{"k", "v"}});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->code, 22201);
    EXPECT_EQ(info->message, "the room has no handle");
    EXPECT_FALSE(info->details);
}

TEST(StatisticsErrorInfo, AServiceErrorCarriesItsCodeMessageAndEachDetail) {
    const std::string body = R"({"code":1001,"msg":"bad request","data":{"detail":[)"
                             R"({"loc":["body","email"],"msg":"field required","type":"value_error.missing"},)"
                             R"({"loc":["query"],"msg":"too long","type":"value_error.any_str.max_length"}]}})";
    auto error = APIError::make(1001, "bad request", HTTPResponse{200, {}, body})->toError();
    auto info = StatisticsEvent::errorInfo(error);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->code, 1001);
    EXPECT_EQ(info->message, "bad request");
    EXPECT_EQ(info->details, (std::map<std::string, std::string>{{"loc0", "bodyemail"},
                                                                 {"msg0", "field required"},
                                                                 {"type0", "value_error.missing"},
                                                                 {"loc1", "query"},
                                                                 {"msg1", "too long"},
                                                                 {"type1", "value_error.any_str.max_length"}}));

    // Without a reply the code is unknown and there is no message.
    auto bare = StatisticsEvent::errorInfo(APIError::make(1120, "expired")->toError());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->code, -1);
    EXPECT_EQ(bare->message, "");
    EXPECT_FALSE(bare->details);
}
