// The home window's wiring on Qt: its size and parts, the page switch, the toolbar's items and the popover.

#include "AppDelegate/AppDelegate.h"
#include "BuildSettings.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/SpiltHome/View/SpiltHomeToolbar.h"
#include "Module/SpiltHome/View/SplitHomeToolbarDeviceStateView.h"
#include "Module/SpiltHome/View/SplitHomeToolbarDeviceTitleView.h"
#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"
#include "Module/SpiltHome/View/SplitHomeUserView.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/SwitchDevice/View/SwitchDeviceItemTableCell.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/fake/FakeWorkspace.h"
#include "Resources/Localizable.h"
#include "Ruvane/Popover.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"
#include "tests/support/DrawnTurn.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <numbers>

namespace {

using ::testing::ElementsAre;

// Builds a list entry with just the fields these tests read. The online flag picks between two
// states, connected and disconnected.
std::shared_ptr<DeviceModel> device(const std::string& id, const std::string& alias, int64_t platform, bool online) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = alias;
    d->platform = platform;
    d->status.wrappedValue = online ? DeviceStatus::connected : DeviceStatus::disconnected;
    return d;
}

// Runs a real home window over fake preferences and a fake engine. SpiltHomeDeviceData is shared
// by the whole process, so its list, rooms and requests are emptied before each test and the
// program's own rooms and requests are put back afterwards. Tests drive the window through home,
// the content controller.
class SpiltHomeWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // The fakes and the emptied device data go in before the controller is built, so whatever
        // it reads or asks for while being built already meets them.
        Preferences::setStandard(std::make_shared<FakePreferences>());
        FakeEngine::shared().reset();
        // The home connection asks for its room here and never hears back.
        RoomServiceRequest::replaceForTesting([](const API&) { return Promise<JoinRoomResponse>::pending().first; });
        auto& data = SpiltHomeDeviceData::shared();
        data.clearData();
        data.setRooms({});
        data.setRequests({});
        controller = std::make_unique<SplitHomeWindowController>();
        controller->window()->show();
        home = controller->contentVC();
    }
    void TearDown() override {
        // home shares ownership of the content controller, so it is let go first; otherwise that
        // controller would outlive its window controller. The drain then runs work still queued
        // while the empty rooms and requests are in place, before the program's own ones return.
        home.reset();
        controller.reset();
        testLoop().drain();
        SpiltHomeDeviceData::shared().clearData();
        SpiltHomeDeviceData::shared().setRooms(SpiltHomeDeviceData::programRooms());
        SpiltHomeDeviceData::shared().setRequests(SpiltHomeDeviceData::programRequests());
        RoomServiceRequest::replaceForTesting(nullptr);
        FakeEngine::shared().reset();
        Preferences::setStandard(nullptr);
    }

    // Feeds a device list straight into the shared data, as if a reply had come, and drains the
    // loop so the sidebar, toolbar and page have caught up on return. The four bound devices
    // become sidebar rows 0 to 3 in this order; the current computer gets no row. Only the last
    // device is offline.
    void deliverDemoList() {
        DevicesResponse reply;
        reply.currentDevice = device("this-computer", "Velkor Test Box", 4, true);
        reply.bindedDevices = {
            device("dev-win-01", "Studio PC", 1, true), device("dev-win-02", "Travel Laptop", 1, true),
            device("dev-and-01", "Pixel Phone", 2, true), device("dev-tv-01", "Living Room TV", 5, false)};
        SpiltHomeDeviceData::shared().applyDeviceList(reply);
        testLoop().drain();
    }
    // Gives an empty string when another kind of page is shown or the page has no device yet, so a
    // comparison fails with a message instead of crashing on a null pointer.
    [[nodiscard]] std::string shownAlias() const {
        auto* page = dynamic_cast<NowDeviceController*>(home->contentItem().get());
        return page && page->viewModel()->currentDevice ? page->viewModel()->currentDevice->alias : "";
    }
    // The cast to a reference throws std::bad_cast if the sidebar is of another type, so callers
    // need no null check.
    SwitchDeviceViewController& sidebar() const {
        return dynamic_cast<SwitchDeviceViewController&>(*home->switchItem());
    }
    // Rows count from 0 inside the first category: after deliverDemoList, row 3 is "Living Room
    // TV".
    void clickRow(int64_t row) const { sidebar().switchDeviceView()->outlineView()->select({0, row}, true); }
    // Null when the toolbar has no view for the identifier or when the view is not a T, so a wrong
    // T looks the same as a missing item.
    template <class T> T* item(std::string_view identifier) const {
        return dynamic_cast<T*>(home->toolbar()->itemView(identifier));
    }

    std::unique_ptr<SplitHomeWindowController> controller;
    std::shared_ptr<SpiltHomeViewController> home;
};

TEST_F(SpiltHomeWindowTest, TheWindowHoldsASidebarOfTwoHundredFortyAndACurrentDevicePage) {
    EXPECT_EQ(controller->window()->size(), QSize(921, 680));
    EXPECT_FALSE(controller->window()->isResizable());
    ASSERT_TRUE(home->switchItem());
    EXPECT_EQ(home->switchItem()->view()->geometry(), QRect(0, 0, 240, 680));
    ASSERT_TRUE(home->contentItem());
    EXPECT_EQ(home->contentItem()->pageType(), SpiltHomePageType::nowDevice);
    // The toolbar starts where the 240-point sidebar ends and takes the rest of the width: 921 -
    // 240 = 681.
    EXPECT_EQ(home->toolbar()->geometry(), QRect(240, 0, 681, 48));
    EXPECT_THAT(home->toolbar()->layout().items(),
                ElementsAre("spiltHomeBack", "spiltHomeForward", "spiltHomeDeviceState", "spiltHomeDeviceTitle",
                            "NSToolbarFlexibleSpaceItem", "spiltHomeReloadData", "spiltHomeShowUserInfo",
                            "spiltHomeMore"));
    // The window buttons sit in the title area over the sidebar, left of the toolbar.
    EXPECT_LT(controller->windowButtons()->geometry().right(), 240);
    auto* back = item<SplitHomeToolbarNormalView>("spiltHomeBack");
    ASSERT_TRUE(back);
    // A 19-point item; its view reaches 4 points either side for the wider background.
    EXPECT_EQ(back->itemRect().size(), QSize(19, 28));
    EXPECT_EQ(back->size(), QSize(27, 28));
    EXPECT_EQ(item<SplitHomeToolbarNormalView>("spiltHomeReloadData")->size(), QSize(36, 28));
    EXPECT_EQ(item<SplitHomeToolbarDeviceStateView>("spiltHomeDeviceState")->size(), QSize(80, 20));
}

TEST_F(SpiltHomeWindowTest, TheSidebarListsTheDevicesAndAClickShowsTheDevice) {
    deliverDemoList();
    std::vector<std::string> titles;
    // The row without a device is the entry for all devices. It gets a name here so that its place
    // after the bound devices can be checked too.
    for (const auto& row : sidebar().switchDeviceView()->categoryModels()[0]->childrens)
        titles.push_back(row->device ? row->device->alias : "all devices");
    EXPECT_THAT(titles, ElementsAre("Studio PC", "Travel Laptop", "Pixel Phone", "Living Room TV", "all devices"));
    // Nothing has been clicked yet: the first bound device is selected as soon as the list
    // arrives.
    EXPECT_EQ(item<SplitHomeToolbarTitleView>("spiltHomeDeviceTitle")->titleLabel().stringValue(), "Studio PC");
    EXPECT_TRUE(item<SplitHomeToolbarDeviceStateView>("spiltHomeDeviceState")->showsOnline());
    EXPECT_EQ(shownAlias(), "Studio PC");

    // Keeping the old page alive makes the comparison below reliable, since a new page cannot be
    // given the same address. It also means that the single listener counted at the end is not
    // owed to the old page having been destroyed.
    const auto firstPage = home->contentItem();
    // Row 3 is the one offline device, so this click has to change the state item as well as the
    // title and the page.
    clickRow(3);
    EXPECT_NE(home->contentItem(), firstPage);
    EXPECT_EQ(SpiltHomeDeviceData::shared().currentSelectDevice()->deviceID, "dev-tv-01");
    EXPECT_EQ(item<SplitHomeToolbarTitleView>("spiltHomeDeviceTitle")->titleLabel().stringValue(), "Living Room TV");
    EXPECT_FALSE(item<SplitHomeToolbarDeviceStateView>("spiltHomeDeviceState")->showsOnline());
    EXPECT_EQ(shownAlias(), "Living Room TV");
    // The old page left the listeners; the new one joined.
    EXPECT_EQ(home->listenArray().pages(SpiltHomePageType::nowDevice).size(), 1u);
}

TEST_F(SpiltHomeWindowTest, AllDevicesAndAssistanceHideTheStateItemAndNameThePage) {
    home->showPage({SwitchDeviceItemRootType::allDevice, nullptr});
    const auto allDevices = home->contentItem();
    EXPECT_EQ(allDevices->pageType(), SpiltHomePageType::deviceList);
    EXPECT_FALSE(home->toolbar()->layout().contains("spiltHomeDeviceState"));
    // The identifier must leave the layout and the view must go with it; checking the layout alone
    // would miss a view left behind.
    EXPECT_EQ(home->toolbar()->itemView("spiltHomeDeviceState"), nullptr);
    EXPECT_EQ(item<SplitHomeToolbarTitleView>("spiltHomeDeviceTitle")->titleLabel().stringValue().toStdString(),
              Localizable::Home::RemoteList::allDevice());
    // Asking for all devices again builds a new page, unlike assistance below, which keeps the
    // page already shown.
    home->showPage({SwitchDeviceItemRootType::allDevice, nullptr});
    EXPECT_NE(home->contentItem(), allDevices);

    home->showPage({SwitchDeviceItemRootType::assistance, nullptr});
    const auto assistance = home->contentItem();
    home->showPage({SwitchDeviceItemRootType::assistance, nullptr});
    EXPECT_EQ(home->contentItem(), assistance);
    // Two requests for assistance leave one listener, because the second reused the page and did
    // not join again.
    EXPECT_EQ(home->listenArray().pages(SpiltHomePageType::deviceAssist).size(), 1u);

    // A cloudPc request leaves the current page in place.
    home->showPage({SwitchDeviceItemRootType::cloudPc, nullptr});
    EXPECT_EQ(home->contentItem(), assistance);

    deliverDemoList();
    home->showPage({SwitchDeviceItemRootType::oneDevice, SpiltHomeDeviceData::shared().currentSelectDevice()});
    // The state item returns to its old place, index 2, after back and forward and before the
    // title, and not at the end of the layout.
    EXPECT_THAT(home->toolbar()->layout().items()[2], "spiltHomeDeviceState");
    EXPECT_NE(home->toolbar()->itemView("spiltHomeDeviceState"), nullptr);
}

TEST_F(SpiltHomeWindowTest, AClickOnTheAccountItemTogglesTheAccountPopover) {
    auto* account = item<SplitHomeToolbarNormalView>("spiltHomeShowUserInfo");
    ASSERT_TRUE(account);
    QTest::mousePress(account, Qt::LeftButton);
    QTest::mouseRelease(account, Qt::LeftButton);
    ASSERT_TRUE(home->isUserPopoverShown());
    EXPECT_EQ(home->userView().size(), QSize(200, 196));
    EXPECT_TRUE(home->userView().isVisible());

    // The press alone closes the popover; the check comes before any release.
    QTest::mousePress(account, Qt::LeftButton);
    EXPECT_FALSE(home->isUserPopoverShown());
}

TEST_F(SpiltHomeWindowTest, ADisabledButtonNeitherChangesItsLookNorReports) {
    auto* back = item<SplitHomeToolbarNormalView>("spiltHomeBack");
    int reports = 0;
    auto callback = back->mouseCallBack;
    // Wraps the callback that the home controller installed, so reports are counted while its own
    // handling still runs.
    back->mouseCallBack = [&](SpiltHomeToolbarType t, MouseAction a, SplitHomeToolbarNormalView& v) {
        ++reports;
        callback(t, a, v);
    };
    back->setDisabled(true);
    // The disabled look appears at once, without waiting for a pointer event.
    EXPECT_EQ(back->iconName(), "icon_spilt_home_top_back_disabled");
    QTest::mousePress(back, Qt::LeftButton);
    QTest::mouseRelease(back, Qt::LeftButton);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(back->iconName(), "icon_spilt_home_top_back_disabled");
    back->setDisabled(false);
    QTest::mousePress(back, Qt::LeftButton);
    EXPECT_EQ(back->iconName(), "icon_spilt_home_top_back_pressed");
    QTest::mouseRelease(back, Qt::LeftButton);
    // Released over the button: the rest look, not the hover look.
    EXPECT_EQ(back->iconName(), "icon_spilt_home_top_back_rest");
    // One report for the press and one for the release, both from after the button was enabled
    // again.
    EXPECT_EQ(reports, 2);
}

TEST_F(SpiltHomeWindowTest, ClosingEndsTheProgramOnlyWhenAskedNothingElseIsOpenAndItIsTheRoot) {
    struct Case {
        const char* name;
        bool closeImmediately;
        bool controlWindowOpen;
        bool isRoot;
        int terminations;
    };
    // The first case meets all three conditions, and each later case changes just one of them, so
    // a failure names the condition that was not respected.
    const Case cases[] = {
        {"asked, alone, root", true, false, true, 1},
        {"a control window is open", true, true, true, 0},
        {"not asked", false, false, true, 0},
        {"not the root window", true, false, false, 0},
    };
    for (const auto& c : cases) {
        // A new fake application for each case starts its count of terminate requests at zero, and
        // it records a request instead of ending the test process.
        auto application = std::make_shared<FakeShellApplication>();
        auto delegate = std::make_shared<AppDelegate>(application, AppDelegateServices{});
        AppDelegate::setShared(delegate);
        KeyValueStorageManager::shared().closeImmediately.set(c.closeImmediately);
        auto shell = std::make_shared<SplitHomeShellWindowController>(new SplitHomeWindowController());
        // The shell counts as the root only when the delegate's windowController points to it.
        if (c.isRoot)
            delegate->windowController = shell;
        if (c.controlWindowOpen)
            delegate->controlWindowController.push_back(
                std::make_shared<FakeControlWindowController>(nullptr, std::string("dev-win-01")));
        shell->home()->window()->show();
        shell->close();
        EXPECT_EQ(application->terminateRequests, c.terminations) << c.name;
        // The window's connection stays up whatever happens to the window.
        EXPECT_FALSE(shell->home()->contentVC()->homeConnectViewModel()->isClosed()) << c.name;
        // The shared delegate is cleared before the next case installs its own, and the reset
        // drops this delegate's hold on the shell.
        AppDelegate::setShared(nullptr);
        delegate->windowController.reset();
    }
}

} // namespace

TEST_F(SpiltHomeWindowTest, TheDevicePageShowsTheSelectedDeviceOnceTheListArrives) {
    auto& page = dynamic_cast<NowDeviceController&>(*home->contentItem());
    // Before a device is chosen the page shows nothing.
    EXPECT_TRUE(page.scrollView()->isHidden());
    deliverDemoList();
    // The page is fetched again because choosing a device can replace it, and the reference taken
    // above may then point to a page that is gone.
    auto& shown = dynamic_cast<NowDeviceController&>(*home->contentItem());
    EXPECT_FALSE(shown.scrollView()->isHidden());
    ASSERT_TRUE(shown.desktopView()->deviceInfo());
    EXPECT_EQ(shown.desktopView()->deviceInfo()->alias, "Studio PC");
}

// The help menu's customer-service action opens the configured page through the program's workspace.
TEST_F(SpiltHomeWindowTest, CustomerServiceOpensTheConfiguredPageInTheBrowserAndReports) {
    std::vector<std::string> reported;
    // Only the event's identifier is kept; its parameters are ignored.
    StatisticsEvent::setReportObserver(
        [&](std::string_view id, const std::vector<StatisticsParam>&) { reported.emplace_back(id); });
    // Without a running program there is no browser to hand the page to.
    home->toolBarMenuAction(SpiltHomeToolBarMenuAction::customerService);
    EXPECT_TRUE(reported.empty());

    // The fake workspace reaches the action through the delegate's services and records addresses
    // instead of opening a browser.
    auto workspace = std::make_shared<FakeWorkspace>();
    AppDelegateServices services;
    services.workspace = workspace;
    auto delegate = std::make_shared<AppDelegate>(std::make_shared<FakeShellApplication>(), services);
    AppDelegate::setShared(delegate);
    home->toolBarMenuAction(SpiltHomeToolBarMenuAction::customerService);
    // Both process-wide hooks are undone before the checks. The observer holds a reference to the
    // local list, so it must not stay installed after this test returns.
    AppDelegate::setShared(nullptr);
    StatisticsEvent::setReportObserver(nullptr);

    EXPECT_THAT(workspace->openedURLs, ElementsAre(std::string(BuildSettings::kCustomerServiceURL)));
    EXPECT_TRUE(WorkspaceError::isWebURL(workspace->openedURLs.at(0)));
    // One entry after two calls: the first call, made with no delegate set, reported nothing.
    EXPECT_THAT(reported, ElementsAre("click_mine_cs"));
}

// The reload item turns its icon twice clockwise on screen: a quarter of the way in, the drawing is the resting icon
// turned clockwise by the angle reached, not anticlockwise.
TEST_F(SpiltHomeWindowTest, TheReloadIconTurnsClockwise) {
    auto* reload = item<SplitHomeToolbarNormalView>("spiltHomeReloadData");
    ASSERT_TRUE(reload);
    // The resting picture must be drawn before the rotation starts, since both candidates below
    // are made from it.
    const QImage rest = drawn_turn::draw(reload);
    reload->startRotation();
    testLoop().advance(SplitHomeToolbarNormalView::kRotationDuration / 4);
    // The sign is dropped so that the direction is judged from the drawn pixels alone and not from
    // the sign convention of iconRotation.
    const double degrees = std::abs(reload->iconRotation());
    // The bounds keep the angle well away from 0 and 180 degrees, where turning either way gives
    // the same picture and the comparison could not tell the directions apart.
    ASSERT_GT(degrees, 30);
    ASSERT_LT(degrees, 150);
    const QImage now = drawn_turn::draw(reload);
    const double radians = degrees * std::numbers::pi / 180;
    // The drawing is compared with the resting icon turned by the same angle both ways. At 90
    // degrees, for example, radians is about 1.57, and the clockwise candidate is the one turned
    // by -1.57.
    EXPECT_LT(drawn_turn::shapeMismatch(now, drawn_turn::turned(rest, -radians)),
              drawn_turn::shapeMismatch(now, drawn_turn::turned(rest, radians)))
        << "the icon turns anticlockwise";
    // With the quarter already run, a whole further duration carries the clock past the end, where
    // the angle must be back at exactly 0.
    testLoop().advance(SplitHomeToolbarNormalView::kRotationDuration);
    EXPECT_EQ(reload->iconRotation(), 0);
}
