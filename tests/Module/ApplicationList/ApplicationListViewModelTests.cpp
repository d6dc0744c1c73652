// The application list model against a scripted service and a record of the program's windows: rows, search,
// pinning with its limit, launching, the push refetch and the analytics of a shown list.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Storage/Network/HTTPMethod.h"
#include "Platform/NotificationCenter.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/Module/ApplicationList/ApplicationListTestSupport.h"
#include "tests/support/PendingReplies.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <set>

using applist_test::app;
using applist_test::ids;
using ::testing::ElementsAre;

namespace {

using Rows = std::vector<ApplictaionSearchCellModel>;

std::shared_ptr<DeviceModel> device(const std::string& id, DeviceLocalStatus status = DeviceLocalStatus::online) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->localStatus = status;
    return d;
}

// Method, path and body members of a request, as one line.
std::string describe(const API& target) {
    std::string line = std::string(methodName(target.method())) + " " + target.path();
    for (const auto& [key, value] : target.task().parameters)
        line += " " + key + "=" + (value.string() ? *value.string() : std::string("?"));
    return line;
}

// "A" for an application row, "tip", "none" and "wait" for the other kinds; "!" marks a disabled row.
std::string rows(const Rows& list) {
    std::string out;
    for (const auto& row : list) {
        std::string one;
        if (row.cellStatus == ApplictaionSearchCellStatus::searchTirp)
            one = "tip";
        else if (row.cellStatus == ApplictaionSearchCellStatus::serrchNoResult)
            one = "none";
        else if (row.normalCellStatus == ApplicationNormalCellStatus::preload)
            one = "wait";
        else
            one = (row.normalCellStatus == ApplicationNormalCellStatus::disable ? "!" : "") +
                  (row.application ? row.application->dappId.value_or("-") : std::string("?"));
        out += (out.empty() ? "" : " ") + one;
    }
    return out;
}

DataResponse<ApplicationListResponse> reply(ApplicationListViewModel::Applications list) {
    DataResponse<ApplicationListResponse> r;
    r.data.deviceAppList = std::move(list);
    return r;
}

// Eight applications, the first six pinned (pinned in order 1…6), launched at 10 minus their number.
ApplicationListViewModel::Applications sixPinned() {
    ApplicationListViewModel::Applications list;
    for (int i = 1; i <= 8; ++i)
        list.push_back(app("p" + std::to_string(i), "App " + std::to_string(i), 10 - i,
                           i <= 6 ? std::optional<std::int64_t>(i) : std::nullopt));
    return list;
}

struct Report {
    std::string id;
    std::vector<std::pair<std::string, std::string>> params;
};

class ApplicationListModelTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            Report report{std::string(id), {}};
            for (const auto& p : params)
                report.params.emplace_back(p.key.rawValue, p.value.description());
            reports.push_back(report);
        });
    }
    void TearDown() override {
        StatisticsEvent::setReportObserver(nullptr);
        testLoop().drain();
        StorageTest::TearDown();
    }

    ApplicationListServices services() {
        ApplicationListServices s;
        s.appList = [this](const API& target) { return lists.push(describe(target)); };
        s.pin = [this](const API& target) { return pins.push(describe(target)); };
        return s;
    }

    HomeDeviceWindows windows() {
        HomeDeviceWindows w;
        w.focusControlWindow = [this](const std::string& id) {
            calls.push_back("focus " + id);
            return openControl.count(id) > 0;
        };
        w.closeControlWindow = [this](const std::string& id, std::function<void()>) {
            if (!openControl.count(id))
                return false;
            calls.push_back("close " + id);
            return true;
        };
        w.openControlWindow = [this](const ConnectDeviceInput& input, std::function<void()>) {
            opened.push_back(input);
            calls.push_back("open " + input.deviceId.value_or(""));
        };
        w.launchInControlWindow = [this](const std::string& id, const LaunchAppInfo& info) {
            calls.push_back("launch " + id + " " + info.info.dapp_id() + "|" + info.info.name() + "|" +
                            info.info.target_path() + "|" + info.info.args());
            return true;
        };
        w.room = [this](const std::string& id) {
            calls.push_back("room " + id);
            return std::weak_ptr<ControllerConnectRoom>();
        };
        return w;
    }

    // A model listing the device, its handlers counted.
    std::shared_ptr<ApplicationListViewModel> listing(const std::shared_ptr<DeviceModel>& shown) {
        auto model = ApplicationListViewModel::make(services(), windows());
        model->currentDeviceModel =
            std::make_shared<HomeDeviceInfoViewModel>(shown, std::weak_ptr<HomeDeviceViewDelegate>());
        model->applicationFinishHandler = [this] { ++finished; };
        model->dataErrorHandler = [this](const Error& error) { errors.push_back(error.code()); };
        model->applicationPinFinishHandler = [this](bool isPin, bool success) {
            pinResults.push_back(std::string(isPin ? "pin " : "unpin ") + (success ? "ok" : "failed"));
        };
        model->applicationPinErrorHandler = [this](bool isPin, const Error& error) {
            pinResults.push_back(std::string(isPin ? "pin " : "unpin ") + "error " + std::to_string(error.code()));
        };
        model->showReplaceHandler = [this](const ApplicationListViewModel::Application& a,
                                           const ApplicationListViewModel::Applications& pinned) {
            replaceShown.push_back(a->dappId.value_or("-") + " over " + ids(pinned));
        };
        return model;
    }

    // A model that has received the list.
    std::shared_ptr<ApplicationListViewModel> loaded(ApplicationListViewModel::Applications list,
                                                     const std::shared_ptr<DeviceModel>& shown = device("pc")) {
        auto model = listing(shown);
        model->fetchApplicationList(false);
        lists.fulfill(reply(std::move(list)));
        return model;
    }

    [[nodiscard]] std::vector<Report> reportsOf(const std::string& id) const {
        std::vector<Report> found;
        for (const auto& r : reports)
            if (r.id == id)
                found.push_back(r);
        return found;
    }

    Pending<DataResponse<ApplicationListResponse>> lists;
    Pending<DataResponse<ApplicationPinResponse>> pins;
    std::set<std::string> openControl;
    std::vector<ConnectDeviceInput> opened;
    std::vector<std::string> calls;
    std::vector<Report> reports;
    std::vector<std::int64_t> errors;
    std::vector<std::string> pinResults;
    std::vector<std::string> replaceShown;
    int finished = 0;
};

TEST_F(ApplicationListModelTest, StartsWithSixPlaceholdersAndDoesNothingWithoutADevice) {
    auto model = ApplicationListViewModel::make(services(), windows());
    EXPECT_EQ(rows(model->applictaionCellModelList), "wait wait wait wait wait wait");
    EXPECT_EQ(model->listDataOrderType, ApplicationListOrderType::lastOpenTime);

    for (const auto& card :
         {std::shared_ptr<HomeDeviceInfoViewModel>(),
          std::make_shared<HomeDeviceInfoViewModel>(nullptr, std::weak_ptr<HomeDeviceViewDelegate>())}) {
        model->currentDeviceModel = card;
        model->fetchApplicationList(true);
        model->setPinned(true, app("a", "A"));
        model->launchApplication(app("a", "A"));
        model->openControlWindow(nullptr, true);
    }
    EXPECT_TRUE(lists.arguments.empty());
    EXPECT_TRUE(pins.arguments.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(ApplicationListModelTest, AReplyBecomesRowsEndingWithTheTipAndAnUnreachableDeviceDisablesThem) {
    struct Case {
        DeviceLocalStatus status;
        const char* rows;
    };
    const Case cases[] = {
        {DeviceLocalStatus::online, "b a c tip"},
        {DeviceLocalStatus::hasConnectByLocal, "b a c tip"},
        {DeviceLocalStatus::hasConnectByOther, "b a c tip"},
        {DeviceLocalStatus::offline, "!b !a !c tip"},
        {DeviceLocalStatus::beConnect, "!b !a !c tip"},
    };
    for (const auto& c : cases) {
        auto model = loaded({app("a", "A", 2), app("b", "B", 3), app("c", "C")}, device("pc", c.status));
        EXPECT_EQ(rows(model->applictaionCellModelList), c.rows) << static_cast<int>(c.status);
    }
    EXPECT_EQ(lists.arguments.front(), "GET /api/v1/app/list/of/device/pc");
}

TEST_F(ApplicationListModelTest, SearchFindsByNameAsTypedOrByLetterInAnyCase) {
    auto model = loaded({app("wx", "微信"), app("word", "Microsoft Word"), app("cafe", "Café Ñandú"),
                         app("qq", "QQ音乐"), app("anon", std::nullopt)});
    struct Case {
        const char* input;
        const char* rows;
    };
    const Case cases[] = {
        {"weixin", "wx tip"},        {"WeiXin", "wx tip"},   {"微", "wx tip"},     {"word", "word tip"},
        {"MICROSOFT W", "word tip"}, {"cafe n", "cafe tip"}, {"Café", "cafe tip"}, {"qqyin", "qq tip"},
        {"音乐", "qq tip"},          {"zzz", "none"},        {"-", "none"},
    };
    for (const auto& c : cases) {
        model->userSearchInput = c.input;
        model->refreshCellModelList();
        EXPECT_EQ(rows(model->applictaionCellModelList), c.rows) << c.input;
    }
    ASSERT_TRUE(model->lastFilterList);
    EXPECT_TRUE(model->lastFilterList->empty());

    // Clearing the text shows the whole list again and leaves the last result alone.
    model->userSearchInput = "word";
    model->refreshCellModelList();
    for (const std::optional<std::string>& cleared : {std::optional<std::string>(""), std::optional<std::string>()}) {
        model->userSearchInput = cleared;
        model->refreshCellModelList();
        EXPECT_EQ(rows(model->applictaionCellModelList), "wx word cafe qq anon tip");
        EXPECT_EQ(ids(*model->lastFilterList), "word");
    }
}

TEST_F(ApplicationListModelTest, AnEmptyReplyIsReportedAndKeepsThePlaceholders) {
    auto model = listing(device("pc"));
    model->fetchApplicationList(true);
    lists.fulfill(reply({}));
    EXPECT_FALSE(model->currentDeviceApplication);
    EXPECT_EQ(rows(model->applictaionCellModelList), "wait wait wait wait wait wait");
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(reportsOf("show_app_list").size(), 1u);
    EXPECT_THAT(reportsOf("show_app_list")[0].params,
                ElementsAre(std::pair<std::string, std::string>{"count_num", "0"},
                            std::pair<std::string, std::string>{"type_num", "0"},
                            std::pair<std::string, std::string>{"content_num", "0"}));

    // Searching and reordering change no rows until a list arrives.
    model->userSearchInput = "x";
    model->refreshCellModelList();
    model->changeOrderType(ApplicationListOrderType::letter);
    EXPECT_EQ(rows(model->applictaionCellModelList), "wait wait wait wait wait wait");
    EXPECT_EQ(finished, 1);
}

TEST_F(ApplicationListModelTest, AShownListReportsItsCountsAndAFailureKeepsTheRows) {
    auto model = listing(device("pc"));
    auto store = app("s", "Store", 1, 4);
    store->appType = 1;
    model->fetchApplicationList(true);
    lists.fulfill(reply({app("a", "A"), store, app("b", "B", std::nullopt, 2)}));
    ASSERT_EQ(reportsOf("show_app_list").size(), 1u);
    EXPECT_THAT(reportsOf("show_app_list")[0].params,
                ElementsAre(std::pair<std::string, std::string>{"count_num", "3"},
                            std::pair<std::string, std::string>{"type_num", "2"},
                            std::pair<std::string, std::string>{"content_num", "1"}));
    const std::string before = rows(model->applictaionCellModelList);
    EXPECT_EQ(before, "s b a tip");

    model->fetchApplicationList(true);
    lists.reject(Error("api", 4001, "refused"));
    EXPECT_THAT(errors, ElementsAre(4001));
    EXPECT_EQ(rows(model->applictaionCellModelList), before);
    EXPECT_EQ(reportsOf("show_app_list").size(), 1u);
    EXPECT_EQ(finished, 1);
}

TEST_F(ApplicationListModelTest, ChangingTheOrderResortsPinnedFirstAndTheSameOrderDoesNothing) {
    auto model = loaded({app("A", "Alpha", 5, 1), app("B", "Beta", 9), app("C", "Charlie", 7, 2)});
    EXPECT_EQ(rows(model->applictaionCellModelList), "C A B tip");
    const int before = finished;
    model->changeOrderType(ApplicationListOrderType::lastOpenTime);
    EXPECT_EQ(finished, before);

    model->changeOrderType(ApplicationListOrderType::letter);
    EXPECT_EQ(rows(model->applictaionCellModelList), "A C B tip");
    EXPECT_EQ(finished, before + 1);
}

TEST_F(ApplicationListModelTest, PinningASeventhAsksForAReplacementAndSendsNothing) {
    auto model = loaded(sixPinned());
    model->setPinned(true, model->currentDeviceApplication->at(7));
    EXPECT_TRUE(pins.arguments.empty());
    EXPECT_THAT(replaceShown, ElementsAre("p8 over p1 p2 p3 p4 p5 p6"));

    // The replace view's choice goes out with the request; unpinning has no limit.
    model->setPinned(true, model->currentDeviceApplication->at(7), std::string("p3"));
    model->setPinned(false, model->currentDeviceApplication->at(0));
    EXPECT_THAT(pins.arguments, ElementsAre("PUT /api/v1/app/p8/of/device/pc/pin replace_dapp_id=p3",
                                            "DELETE /api/v1/app/p1/of/device/pc/pin"));
    EXPECT_EQ(replaceShown.size(), 1u);
}

TEST_F(ApplicationListModelTest, WithFivePinnedThePinGoesOutWithoutABodyAndASuccessRefetches) {
    auto list = sixPinned();
    list[5]->pinedAt.reset();
    auto model = loaded(list);
    model->setPinned(true, list[6]);
    ASSERT_THAT(pins.arguments, ElementsAre("PUT /api/v1/app/p7/of/device/pc/pin"));
    EXPECT_TRUE(replaceShown.empty());

    pins.fulfill(DataResponse<ApplicationPinResponse>{});
    EXPECT_THAT(pinResults, ElementsAre("pin ok"));
    ASSERT_EQ(lists.arguments.size(), 2u);
    // The new state comes with the refetch, not from the model.
    EXPECT_FALSE(list[6]->pinedAt);

    model->setPinned(false, list[0]);
    pins.reject(Error("api", 5002, "busy"));
    EXPECT_THAT(pinResults, ElementsAre("pin ok", "unpin error 5002"));
    EXPECT_EQ(lists.arguments.size(), 2u);

    // Without an id there is nothing to ask for.
    for (const bool isPin : {true, false}) {
        auto idless = app("x", "X");
        idless->dappId.reset();
        model->setPinned(isPin, idless);
    }
    EXPECT_EQ(pins.arguments.size(), 2u);
}

TEST_F(ApplicationListModelTest, LaunchingGoesIntoTheOpenSessionOrOpensAWindowForTheApplication) {
    auto model = loaded({app("a", "Notes", 1)});
    auto launchable = app("a", "Notes");
    launchable->targetPath = "C:/notes.exe";
    auto pathless = app("b", "Paint");

    openControl = {"pc"};
    model->launchApplication(launchable);
    model->launchApplication(pathless);
    EXPECT_THAT(calls, ElementsAre("focus pc", "launch pc a|Notes|C:/notes.exe|", "focus pc"));
    EXPECT_TRUE(opened.empty());

    calls.clear();
    openControl.clear();
    model->launchApplication(launchable);
    EXPECT_THAT(calls, ElementsAre("focus pc", "room pc", "open pc"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].enterSource, EnterSourceType::appList);
    EXPECT_EQ(opened[0].connectType, ControllerConnectRoomType::control);
    EXPECT_EQ(opened[0].forceJoin, false);
    EXPECT_EQ(opened[0].deviceInfo, model->currentDeviceModel->deviceInfo);
    ASSERT_TRUE(opened[0].launchAppInfo);
    EXPECT_EQ(opened[0].launchAppInfo->info.target_path(), "C:/notes.exe");
    EXPECT_EQ(opened[0].launchAppInfo->info.args(), "");
    EXPECT_FALSE(model->isConnecting.value());
}

TEST_F(ApplicationListModelTest, OpeningTheDesktopClosesAnOpenWindowAndOpensNone) {
    auto model = loaded({app("a", "Notes", 1)});
    openControl = {"pc"};
    model->openControlWindow(nullptr, true);
    EXPECT_THAT(calls, ElementsAre("close pc"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(model->isConnecting.value());

    openControl.clear();
    model->openControlWindow(nullptr, true);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].forceJoin, true);
    EXPECT_FALSE(opened[0].launchAppInfo);
    EXPECT_FALSE(model->isConnecting.value());
}

TEST_F(ApplicationListModelTest, APushRefetchesQuietlyUntilTheModelIsGone) {
    auto model = loaded({app("a", "A")});
    NotificationCenter::defaultCenter().post(NotificationName::receiveStreamerPush);
    testLoop().drain();
    ASSERT_EQ(lists.arguments.size(), 2u);
    lists.fulfill(reply({app("a", "A"), app("b", "B")}));
    EXPECT_EQ(rows(model->applictaionCellModelList), "a b tip");
    EXPECT_TRUE(reportsOf("show_app_list").empty());

    model.reset();
    NotificationCenter::defaultCenter().post(NotificationName::receiveStreamerPush);
    testLoop().drain();
    EXPECT_EQ(lists.arguments.size(), 2u);
}

TEST_F(ApplicationListModelTest, AReplyInFlightKeepsTheModelAndALateOneForAnotherDeviceIsDropped) {
    auto model = listing(device("pc"));
    std::weak_ptr<ApplicationListViewModel> weak = model;
    model->fetchApplicationList(false);
    model->currentDeviceModel =
        std::make_shared<HomeDeviceInfoViewModel>(device("tv"), std::weak_ptr<HomeDeviceViewDelegate>());
    model.reset();
    ASSERT_FALSE(weak.expired());
    lists.fulfill(reply({app("a", "A")}));
    // The pc's list reached a model now listing the tv: nothing of it is shown.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(weak.expired());
}

} // namespace
