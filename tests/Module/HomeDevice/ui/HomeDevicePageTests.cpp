// The page assembled as the tab controller hosts it, against a scripted service and a record of the program's
// windows: a device-list reply fills the card, a press on the card or a shortcut reaches the windows through the
// model, an application of an open session launches there, and the application list follows each device update.

#include "Module/ApplicationList/ViewController/ApplicationListViewController.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationCell.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationView.h"
#include "Module/HomeDevice/View/HomeDeviceInfoView.h"
#include "Module/HomeDevice/View/HomeDeviceView.h"
#include "Module/HomeDevice/View/HomeDeviceWallpaperView.h"
#include "Module/HomeDevice/ViewController/HomeDeviceViewController.h"
#include "tests/Module/HomeDevice/ui/HomeDeviceViewsFixture.h"

#include <QTest>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class Host final : public HomeDeviceViewControllerDelegate {
public:
    void homeDeviceDidRequestRefresh() override { ++refreshes; }
    void homeDeviceDidChoose(const std::shared_ptr<DeviceModel>& device) override { chosen.push_back(device); }
    [[nodiscard]] bool isSignalingConnected() const override { return signalling; }
    int refreshes = 0;
    bool signalling = true;
    std::vector<std::shared_ptr<DeviceModel>> chosen;
};

class PageTest : public HomeDeviceViewsTest {
protected:
    HomeDeviceServices services() {
        HomeDeviceServices s;
        s.appList = [this](const std::string& id) {
            appRequests.push_back(id);
            auto [promise, resolver] = Promise<DataResponse<ApplicationListResponse>>::pending();
            appReplies.push_back(resolver);
            return promise;
        };
        s.networkReachable = [] { return true; };
        s.now = [] { return 0.0; };
        return s;
    }
    HomeDeviceWindows windows() {
        HomeDeviceWindows w;
        w.focusControlWindow = [this](const std::string& id) {
            calls.push_back("focus " + id);
            return sessionOpen;
        };
        w.openControlWindow = [this](const ConnectDeviceInput& input, std::function<void()>) {
            calls.push_back("open " + input.deviceId.value_or("") + (input.launchAppInfo ? " launching" : ""));
        };
        w.launchInControlWindow = [this](const std::string& id, const LaunchAppInfo& info) {
            calls.push_back("launch " + id + " " + info.info.dapp_id());
            return true;
        };
        return w;
    }

    std::vector<std::string> appRequests;
    std::vector<Resolver<DataResponse<ApplicationListResponse>>> appReplies;
    std::vector<std::string> calls;
    bool sessionOpen = false;
};

TEST_F(PageTest, AReplyFillsTheCardAndPressesReachTheWindows) {
    auto host = std::make_shared<Host>();
    auto page = std::make_shared<HomeDeviceViewController>(HomeDeviceViewModel::make(services(), windows()));
    page->delegate = host;
    page->view()->resize(1100, 704);
    page->view()->show();
    // Before the tab hands it a device the page asks nothing.
    page->viewWillAppear();
    EXPECT_TRUE(appRequests.empty());

    auto shown = device(DeviceLocalStatus::online);
    shown->alias = "Office";
    DevicesResponse reply;
    reply.currentDevice = device(DeviceLocalStatus::online, "mac");
    reply.bindedDevices = {shown, device(DeviceLocalStatus::online, "other")};
    page->reloadData(shown, reply);
    auto* view = page->homeDeviceView();
    EXPECT_EQ(view->deviceInfo()->nameText(), QStringLiteral("Office"));
    EXPECT_EQ(view->deviceInfo()->countText(), QStringLiteral("(2)"));
    EXPECT_TRUE(view->wallpaper()->onlineBadgeShown());
    EXPECT_EQ(appRequests, std::vector<std::string>{"pc"});

    DataResponse<ApplicationListResponse> apps;
    auto game = std::make_shared<ApplicationItemModel>();
    game->dappId = "game";
    game->name = "Game";
    game->targetPath = "C:/game.exe";
    apps.data.deviceAppList = {game};
    appReplies.front().fulfill(apps);
    testLoop().drain();
    ASSERT_EQ(view->application()->numberOfItems(), 1u);

    // The card: a new session for the desktop.
    QTest::mousePress(view->wallpaper(), Qt::LeftButton, {}, QPoint(30, 30));
    testLoop().advance(0.3);
    EXPECT_THAT(calls, ElementsAre("focus pc", "open pc"));

    // A shortcut while the session is open: launched there, no second window.
    calls.clear();
    sessionOpen = true;
    QTest::mousePress(view->application()->cell(0), Qt::LeftButton, {}, QPoint(100, 60));
    testLoop().advance(0.3);
    EXPECT_THAT(calls, ElementsAre("focus pc", "launch pc game"));

    // Without the home connection nothing starts.
    calls.clear();
    host->signalling = false;
    QTest::mousePress(view->wallpaper(), Qt::LeftButton, {}, QPoint(30, 30));
    testLoop().advance(0.3);
    EXPECT_TRUE(calls.empty());

    page->handleUserClick(HomeDeviceUserAction::refresh);
    EXPECT_EQ(host->refreshes, 1);
    EXPECT_TRUE(page->homeDeviceViewModel()->isShowReloadLoading);
}

TEST_F(PageTest, EveryDeviceUpdateFetchesTheApplicationListAgainAlsoAfterItClosed) {
    auto host = std::make_shared<Host>();
    auto page = std::make_shared<HomeDeviceViewController>(HomeDeviceViewModel::make(services(), windows()));
    int listFetches = 0;
    std::vector<Resolver<DataResponse<ApplicationListResponse>>> listReplies;
    page->applicationListServices.appList = [&](const API&) {
        ++listFetches;
        auto [promise, resolver] = Promise<DataResponse<ApplicationListResponse>>::pending();
        listReplies.push_back(resolver);
        return promise;
    };
    page->delegate = host;
    page->view()->resize(1100, 704);
    page->view()->show();
    const auto shown = device(DeviceLocalStatus::online);
    DevicesResponse reply;
    reply.currentDevice = device(DeviceLocalStatus::online, "mac");
    reply.bindedDevices = {shown};
    page->reloadData(shown, reply);

    page->handleUserClick(HomeDeviceUserAction::allGame);
    // Held weakly here, so that only the page can keep the list.
    std::weak_ptr<ApplicationListViewController> list;
    for (const auto& child : page->childViewControllers()) {
        if (auto found = std::dynamic_pointer_cast<ApplicationListViewController>(child))
            list = found;
    }
    ASSERT_FALSE(list.expired());
    EXPECT_TRUE(HomeDeviceViewKit::shared().hasApplicationList);
    const int opened = listFetches;

    // The same device again, with the list open: its list is fetched again.
    page->reloadData(shown, reply);
    EXPECT_EQ(listFetches, opened + 1);
    EXPECT_EQ(list.lock()->applicationListViewModel()->currentDeviceModel,
              page->homeDeviceViewModel()->currentDeviceModel);

    // Closed through its own close path, the page keeps it and goes on refreshing it.
    list.lock()->applicationListViewModel()->applicationViewRemoveHandler();
    testLoop().drain();
    EXPECT_FALSE(HomeDeviceViewKit::shared().hasApplicationList);
    ASSERT_FALSE(list.expired());
    page->reloadData(shown, reply);
    EXPECT_EQ(listFetches, opened + 2);
    EXPECT_EQ(list.lock()->applicationListViewModel()->currentDeviceModel,
              page->homeDeviceViewModel()->currentDeviceModel);

    // The next list replaces it.
    page->handleUserClick(HomeDeviceUserAction::allGame);
    testLoop().drain();
    EXPECT_TRUE(list.expired());
    EXPECT_TRUE(HomeDeviceViewKit::shared().hasApplicationList);
}

} // namespace
