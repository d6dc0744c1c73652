// The device card of the tabbed home opening the list page: the page lies over the card, replaces an earlier one,
// follows the card's device and takes itself off again.

#include "Module/ApplicationList/View/ApplicationListView.h"
#include "Module/ApplicationList/ViewController/ApplicationListViewController.h"
#include "Module/HomeDevice/ViewController/HomeDeviceViewController.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/ApplicationList/ui/ApplicationListPageFixture.h"

#include <QTest>
#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// Adds a card page for the tabbed home to the list page fixture. Tests press "all applications" on
// it and look for list pages among its child controllers.
class CardTest : public ApplicationListPageTest {
protected:
    void SetUp() override {
        ApplicationListPageTest::SetUp();
        HomeDeviceServices home;
        // The card's own requests stay pending, so no answer can change the device behind a test's
        // back. Devices come in through show() instead.
        home.appList = [](const std::string&) {
            return Promise<DataResponse<ApplicationListResponse>>::pending().first;
        };
        home.deviceList = [] { return Promise<DataResponse<DevicesResponse>>::pending().first; };
        home.networkReachable = [] { return true; };
        home.now = [] { return 0.0; };
        cardPage = std::make_shared<HomeDeviceViewController>(HomeDeviceViewModel::make(home, windows()));
        // Set before any press, because the list page opened from the card works with these
        // services and their recorded requests.
        cardPage->applicationListServices = services();
        card->addChildViewController(cardPage);
        cardPage->view()->setParent(card->view());
        cardPage->view()->setGeometry(card->view()->rect());
        cardPage->view()->show();
        show(device(DeviceLocalStatus::online, "pc"));
    }
    void TearDown() override {
        // The card page is let go before the base fixture takes down what the page was built on.
        cardPage.reset();
        ApplicationListPageTest::TearDown();
    }

    // Hands the card a device the way a reload does. Draining lets the follow-up work finish, so
    // its requests can be checked right after the call.
    void show(const std::shared_ptr<DeviceModel>& shown) {
        DevicesResponse reply;
        reply.bindedDevices = {shown};
        cardPage->reloadData(shown, reply);
        testLoop().drain();
    }
    // Child controllers can be of other types, so the cast keeps just the list pages. Returning
    // all of them lets a test notice an old page left behind.
    [[nodiscard]] std::vector<std::shared_ptr<ApplicationListViewController>> listPages() const {
        std::vector<std::shared_ptr<ApplicationListViewController>> pages;
        for (const auto& child : cardPage->childViewControllers())
            if (auto page = std::dynamic_pointer_cast<ApplicationListViewController>(child))
                pages.push_back(page);
        return pages;
    }

    std::shared_ptr<HomeDeviceViewController> cardPage;
};

TEST_F(CardTest, AllApplicationsLaysANewPageOverTheCardThatFollowsTheCardsDevice) {
    cardPage->handleUserClick(HomeDeviceUserAction::allGame);
    EXPECT_THAT(reports, Contains("click_home_all_app state_string=online"));
    auto pages = listPages();
    ASSERT_EQ(pages.size(), 1u);
    const auto first = pages[0];
    EXPECT_TRUE(HomeDeviceViewKit::shared().hasApplicationList);
    EXPECT_EQ(first->view()->parentWidget(), cardPage->view());
    EXPECT_EQ(first->view()->geometry(), cardPage->view()->rect());
    EXPECT_EQ(first->applicationListViewModel()->currentDeviceModel,
              cardPage->homeDeviceViewModel()->currentDeviceModel);
    // The card's silent fetch and the page's reported one.
    EXPECT_THAT(lists.arguments, ElementsAre("GET /api/v1/app/list/of/device/pc", "GET /api/v1/app/list/of/device/pc"));
    // Two requests are open, so two answers are given. Only the page's fetch reports, hence a
    // single entry that begins with show_app_list.
    lists.fulfill({});
    lists.fulfill({});
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(),
                            [](const std::string& r) { return r.rfind("show_app_list", 0) == 0; }),
              1);

    // The card grows; the page keeps covering it.
    cardPage->view()->resize(1200, 800);
    EXPECT_EQ(first->view()->geometry(), cardPage->view()->rect());

    // Every update fetches the list again, of the same device too; another device is listed at once.
    lists.arguments.clear();
    // The recorded requests were cleared just before, so the exact match below covers what this
    // update asks for and nothing older.
    show(device(DeviceLocalStatus::online, "pc"));
    EXPECT_THAT(lists.arguments, ElementsAre("GET /api/v1/app/list/of/device/pc"));
    lists.arguments.clear();
    show(device(DeviceLocalStatus::offline, "tv"));
    EXPECT_THAT(lists.arguments, ElementsAre("GET /api/v1/app/list/of/device/tv"));
    EXPECT_EQ(first->applicationListViewModel()->currentDeviceModel->deviceInfo->deviceID, "tv");

    // A second press replaces the page with a new one.
    cardPage->handleUserClick(HomeDeviceUserAction::allGame);
    pages = listPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0], first);
    // `first` still holds the replaced page, so its view can be examined after the card has
    // dropped it.
    EXPECT_EQ(first->view()->parentWidget(), nullptr);
    // The old page goes as the new one comes. Its removal must not leave the shared flag cleared
    // while the new page is open.
    EXPECT_TRUE(HomeDeviceViewKit::shared().hasApplicationList);

    // Its close button takes it off: the card is itself again.
    QTest::mouseClick(pages[0]->applicationListView()->closeButton(), Qt::LeftButton);
    testLoop().drain();
    EXPECT_TRUE(listPages().empty());
    EXPECT_FALSE(HomeDeviceViewKit::shared().hasApplicationList);
}

TEST_F(CardTest, ACardThatGoesWithItsListOpenLeavesNoOverlayBehind) {
    cardPage->handleUserClick(HomeDeviceUserAction::allGame);
    ASSERT_TRUE(HomeDeviceViewKit::shared().hasApplicationList);
    // The list is not closed by its button here; the card is hidden, removed and released with the
    // page still on it. The flag lives in a shared object that outlasts the card, so it has to be
    // cleared on this path too.
    card->view()->hide();
    cardPage->removeFromParentViewController();
    cardPage.reset();
    testLoop().drain();
    EXPECT_FALSE(HomeDeviceViewKit::shared().hasApplicationList);
}

} // namespace
