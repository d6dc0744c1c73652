// The add-applications model against scripted service replies: the pinned list it keeps, the rows it serves, the
// ticks and the one request they become, the search results and the analytics.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/APIError.h"
#include "Module/AddApp/ViewModel/AddAppViewModel.h"
#include "tests/support/PendingReplies.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using ListReply = DataResponse<ApplicationListResponse>;

std::shared_ptr<ApplicationItemModel> app(std::optional<std::string> id, std::optional<std::int64_t> pinedAt = {},
                                          std::optional<std::string> name = std::string()) {
    auto a = std::make_shared<ApplicationItemModel>();
    a->dappId = id;
    a->pinedAt = pinedAt;
    if (name && name->empty())
        a->name = "App " + id.value_or("?");
    else
        a->name = std::move(name);
    return a;
}

ListReply reply(ApplicationItems apps) {
    ListReply r;
    r.data.deviceAppList = std::move(apps);
    return r;
}

std::vector<std::string> ids(const ApplicationItems& apps) {
    std::vector<std::string> result;
    for (const auto& a : apps)
        result.push_back(a->dappId.value_or("<none>"));
    return result;
}

class AddAppModelTest : public testing::Test {
protected:
    void SetUp() override {
        testLoop().drain();
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            std::string line(id);
            for (const auto& p : params)
                line += " " + p.key.rawValue + "=" + p.value.description();
            reports.push_back(line);
        });
        auto device = std::make_shared<DeviceModel>();
        device->deviceID = "dev-01";
        model = AddAppViewModel::make(device, services());
        model->dataFinishHandler = [this](bool search) { log.push_back(search ? "search" : "fetched"); };
        model->chooseCellChangeCallBack = [this] { log.push_back("ticks"); };
        model->errorHandler = [this](const Error& error) { log.push_back("error " + error.description()); };
        model->reloadTable = [this] { log.push_back("reload"); };
        model->reloadRow = [this](int row) { log.push_back("reload " + std::to_string(row)); };
    }
    void TearDown() override {
        model.reset();
        StatisticsEvent::setReportObserver(nullptr);
        testLoop().drain();
    }

    AddAppServices services() {
        AddAppServices s;
        s.appList = [this](const std::string& id) { return lists.push(id); };
        s.batchPin = [this](const std::string& id, std::vector<std::string> appIDs) {
            std::string line = id + ":";
            for (const auto& a : appIDs)
                line += " [" + a + "]";
            return pins.push(line);
        };
        return s;
    }

    void fetch(ApplicationItems apps) {
        model->startFetchAppList();
        lists.fulfill(reply(std::move(apps)));
        log.clear();
        reports.clear();
    }
    // Ticks the shown application with the id.
    bool tick(const std::string& id) {
        const auto& shown = model->shownApps();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i]->dappId == id)
                return model->shouldSelectRow(int(i) + 1);
        ADD_FAILURE() << id << " is not shown";
        return false;
    }

    Pending<ListReply> lists;
    Pending<ListReply> pins;
    std::shared_ptr<AddAppViewModel> model;
    std::vector<std::string> log;
    std::vector<std::string> reports;
};

TEST_F(AddAppModelTest, FetchKeepsReplyOrderAndPinsByTimeWithStableTies) {
    struct Case {
        const char* what;
        ApplicationItems reply;
        std::vector<std::string> pinned;
        const char* report;
    };
    const Case cases[] = {
        {"nothing", {}, {}, "show_add_app_list_newUI count_num=0 content_num=0 content2_num=0"},
        {"earliest first, ties in reply order, 0 counts as pinned",
         {app("a", 30), app("b"), app("c", 10), app("d", 30), app("e", 0), app("f", 10)},
         {"e", "c", "f", "a", "d"},
         "show_add_app_list_newUI count_num=6 content_num=5 content2_num=1"},
        {"all pinned",
         {app("a", 2), app("b", 1)},
         {"b", "a"},
         "show_add_app_list_newUI count_num=2 content_num=2 content2_num=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        log.clear();
        model->startFetchAppList();
        EXPECT_THAT(lists.arguments.back(), "dev-01");
        lists.fulfill(reply(c.reply));
        EXPECT_THAT(ids(model->allApps), ElementsAreArray(ids(c.reply)));
        EXPECT_THAT(ids(model->pinedApps), ElementsAreArray(c.pinned));
        EXPECT_THAT(reports, ElementsAre(c.report));
        EXPECT_THAT(log, ElementsAre("fetched"));
        EXPECT_EQ(model->numberOfRows(), int(c.reply.size()) + 1);
        const auto header = model->contentOfRow(0);
        EXPECT_TRUE(header.isHeader);
        EXPECT_EQ(header.appCount, int(c.reply.size()));
        for (int row = 1; row < model->numberOfRows(); ++row)
            EXPECT_EQ(model->contentOfRow(row).isPinned, c.reply[size_t(row) - 1]->pinedAt.has_value());
    }
    // With every application pinned no row can be ticked.
    EXPECT_FALSE(model->shouldSelectRow(1));
    EXPECT_FALSE(model->shouldSelectRow(2));
    EXPECT_THAT(model->choosedApps, IsEmpty());
}

TEST_F(AddAppModelTest, TicksInOrderMadeFollowThePinnedOnesInOneRequest) {
    fetch({app("A"), app("P2", 20), app("B"), app("P1", 10), app("C")});
    EXPECT_TRUE(tick("A"));
    EXPECT_TRUE(tick("B"));
    EXPECT_TRUE(tick("A"));
    EXPECT_TRUE(tick("A"));
    EXPECT_THAT(ids(model->choosedApps), ElementsAre("B", "A"));
    EXPECT_THAT(log, ElementsAre("reload 1", "ticks", "reload 3", "ticks", "reload 1", "ticks", "reload 1", "ticks"));
    // Pinned rows and the header are left alone.
    log.clear();
    EXPECT_FALSE(tick("P1"));
    EXPECT_FALSE(model->shouldSelectRow(0));
    EXPECT_FALSE(model->shouldSelectRow(99));
    EXPECT_THAT(log, IsEmpty());
    EXPECT_TRUE(model->contentOfRow(1).isChosen);
    EXPECT_FALSE(model->contentOfRow(5).isChosen);

    int succeeded = 0;
    model->batchPinChoosedApp([&] { ++succeeded; }, [](const Error&) { ADD_FAILURE(); });
    EXPECT_THAT(pins.arguments, ElementsAre("dev-01: [P1] [P2] [B] [A]"));
    pins.fulfill(reply({app("P1", 1), app("P2", 2), app("B", 3), app("A", 4)}));
    EXPECT_EQ(succeeded, 1);
    EXPECT_THAT(ids(model->pinedApps), ElementsAre("P1", "P2", "B", "A"));
    EXPECT_THAT(reports, ElementsAre("add_app_success_newUI count_num=2"));
    EXPECT_THAT(ids(model->choosedApps), ElementsAre("B", "A"));
}

TEST_F(AddAppModelTest, ApplicationsWithoutIdMatchEachOtherAndAreSentEmpty) {
    fetch({app(std::nullopt, 5), app(std::nullopt), app("x")});
    // The second one matches the pinned one without an id.
    EXPECT_FALSE(model->shouldSelectRow(2));
    EXPECT_TRUE(tick("x"));
    model->batchPinChoosedApp({}, {});
    EXPECT_THAT(pins.arguments, ElementsAre("dev-01: [] [x]"));
}

TEST_F(AddAppModelTest, FailuresKeepWhatWasThere) {
    fetch({app("A", 1), app("B")});
    model->startFetchAppList();
    lists.reject(APIError::make(1100, "busy")->toError());
    EXPECT_THAT(ids(model->allApps), ElementsAre("A", "B"));
    EXPECT_THAT(ids(model->pinedApps), ElementsAre("A"));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], ::testing::StartsWith("error "));

    EXPECT_TRUE(tick("B"));
    std::vector<std::string> failures;
    model->batchPinChoosedApp([] { ADD_FAILURE(); }, [&](const Error& e) { failures.push_back(e.description()); });
    pins.reject(APIError::make(1100, "refused")->toError());
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_THAT(ids(model->choosedApps), ElementsAre("B"));
    EXPECT_THAT(ids(model->pinedApps), ElementsAre("A"));
    EXPECT_THAT(reports, IsEmpty());
}

TEST_F(AddAppModelTest, PinSuccessReportsAndCallsBackAfterTheModelWentAway) {
    fetch({app("A")});
    EXPECT_TRUE(tick("A"));
    int succeeded = 0;
    model->batchPinChoosedApp([&] { ++succeeded; }, {});
    model.reset();
    pins.fulfill(reply({app("A", 1)}));
    EXPECT_EQ(succeeded, 1);
    EXPECT_THAT(reports, ElementsAre("add_app_success_newUI count_num=1"));
}

TEST_F(AddAppModelTest, WithoutDeviceNothingIsAsked) {
    model->deviceModel.reset();
    model->startFetchAppList();
    int called = 0;
    model->batchPinChoosedApp([&] { ++called; }, [&](const Error&) { ++called; });
    EXPECT_THAT(lists.arguments, IsEmpty());
    EXPECT_THAT(pins.arguments, IsEmpty());
    EXPECT_EQ(called, 0);
}

TEST_F(AddAppModelTest, SearchMatchesNamesIgnoringCaseOnly) {
    const ApplicationItems apps = {app("1", {}, std::string("Photoshop")),
                                   app("2", {}, std::string("Visual Studio")),
                                   app("3", {}, std::nullopt),
                                   app("4", {}, std::string("Émile Café")),
                                   app("5", {}, std::string("微信 WeChat")),
                                   app("6", {}, std::string("STEAM"))};
    struct Case {
        const char* text;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"PHOTO", {"1"}}, {"studio", {"2"}}, {"s", {"1", "2", "6"}}, {"émile", {"4"}}, {"ÉMILE", {"4"}}, {"emile", {}},
        {"cafe", {}},     {"微信", {"5"}},   {"wechat", {"5"}},      {"steam", {"6"}}, {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_THAT(ids(AddAppViewModel::searchResult(apps, c.text)), ElementsAreArray(c.found));
    }
}

TEST_F(AddAppModelTest, RowsAndTicksFollowTheSearchAndTicksOutliveIt) {
    fetch({app("A"), app("B", 1), app("C"), app("D")});
    EXPECT_TRUE(tick("A"));
    model->isSearching = true;
    model->searchResultApps = {model->allApps[3], model->allApps[1]};
    EXPECT_EQ(model->numberOfRows(), 3);
    EXPECT_EQ(model->contentOfRow(0).appCount, 2);
    EXPECT_EQ(model->contentOfRow(1).app->dappId, "D");
    EXPECT_TRUE(model->contentOfRow(2).isPinned);
    EXPECT_TRUE(model->shouldSelectRow(1));
    EXPECT_FALSE(model->shouldSelectRow(2));
    EXPECT_FALSE(model->shouldSelectRow(3));
    model->isSearching = false;
    model->searchResultApps.clear();
    EXPECT_EQ(model->contentOfRow(0).appCount, 4);
    EXPECT_THAT(ids(model->choosedApps), ElementsAre("A", "D"));
    EXPECT_TRUE(model->contentOfRow(1).isChosen);
    EXPECT_TRUE(model->contentOfRow(4).isChosen);
    EXPECT_FALSE(model->contentOfRow(3).isChosen);
    EXPECT_EQ(model->heightOfRow(0), 50);
    EXPECT_EQ(model->heightOfRow(2), 64);
}

TEST_F(AddAppModelTest, ClearingPressedMarksReloadsOnlyWhenOneWasSet) {
    fetch({app("A"), app("B")});
    model->resetPressedCells();
    EXPECT_THAT(log, IsEmpty());
    model->allApps[1]->isPressed = true;
    model->selectionDidChange();
    EXPECT_FALSE(model->allApps[1]->isPressed);
    EXPECT_THAT(log, ElementsAre("reload"));
}

} // namespace
