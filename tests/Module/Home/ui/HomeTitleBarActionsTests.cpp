// The tabbed home window's title-bar actions, driven through its tab page with light stand-ins for the pop-up
// pages and the message-centre window: pop-ups, the message centre on the manual clock, the connection panel, the
// user menu and sign-out.

#include "Common/Common/ProgramContext.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Common/UI/CustomLabel.h"
#include "Module/Home/View/TitleMenuView/HomeMenuPopView.h"
#include "Module/Home/View/TitleMenuView/NavigationUserMenuView.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverView.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverViewButton.h"
#include "Module/Home/View/TitleMenuView/TitleBarView.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/ViewModel/HomeTabViewModel.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Platform/Keychain.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "Ruvane/Popover.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"
#include "tests/Common/Common/StatisticsEvent/StatisticsTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <gmock/gmock.h>
#include <regex>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the device page through both bases: a page the tab can host and the interface it
// calls. Each override is empty, so reloads and file-transfer calls from the tab leave no trace in
// these tests.
class PlainDevicePage final : public BaseViewController, public HomeDevicePage {
public:
    void setDelegate(std::weak_ptr<HomeDeviceViewControllerDelegate>) override {}
    void reloadData(const std::shared_ptr<DeviceModel>&, const DataResponse<DevicesResponse>&) override {}
    void refreshFileTransferView() override {}
    void removeFileTransGuideView() override {}
};

// Counts calls instead of showing anything. The two counters let a test tell a click that merely
// brings the window forward from one that also reloads its page.
class FakeMessageCenter final : public HomeMessageCenterWindow {
public:
    int reloads = 0;
    int fronts = 0;
    // The callback the tab page handed over when it asked for the window. Nothing in this class
    // runs it; a test calls it to play the user closing the window.
    std::function<void()> closed;
    void reloadPage() override { ++reloads; }
    void makeKeyAndOrderFront() override { ++fronts; }
};

// Records just the three calls that a successful sign-out is checked for, in the order they
// arrive. The other overrides stay silent or return empty answers, so they cannot disturb an exact
// match on the list.
class RecordingProgram final : public ProgramContext {
public:
    std::vector<std::string> calls;
    std::shared_ptr<Workspace> workspace() const override { return nullptr; }
    void setupRootWindow(bool) override { calls.push_back("setupRootWindow"); }
    // Runs the completion before returning, so whatever the caller puts behind the closing happens
    // within the same call and a test needs no extra wait for it.
    void closeAllUserWindows(std::function<void()> completion) override {
        calls.push_back("closeAllUserWindows");
        completion();
    }
    void disconnectHomeStreamer() override { calls.push_back("disconnectHomeStreamer"); }
    void setCrashReportUser(const std::string&) override {}
    void setUploadLogEventCollectId(std::optional<std::string>) override {}
    std::shared_ptr<ShellWindowController> rootWindowController() const override { return nullptr; }
    bool hasControlWindows() const override { return false; }
    bool hasStatusArea() const override { return true; }
    std::vector<ShellWindow*> windows() const override { return {}; }
    void openAutoManagedWindow(const std::string&) override {}
    void terminate() override {}
};

// The analytics events sent since the last call, by name. The batch leaves on the library's own queue; the flush's
// completion says it has been handed over.
std::vector<std::string> sentEvents() {
    // Index of the first request body not yet read. It is static because the transport is shared
    // by the tests of this process and keeps its earlier bodies: after a call that saw three, the
    // next one starts at index 3.
    static size_t consumed = 0;
    auto transport = sharedReporterTransport();
    // Atomic because the completion may set it from another thread while the loop below reads it.
    std::atomic<bool> flushed = false;
    Morvith::flush([&] { flushed = true; });
    // Gives both the test loop and the request queue a turn in each round, so the wait does not
    // hold up work that the flush itself depends on.
    while (!flushed) {
        testLoop().drain();
        MorvithTest::settle(Morvith::Morvith::shared().networkManager()->requestQueue());
    }
    // The flag says the batch was handed over, not that the queue has finished with it. Settling
    // once more lets the transport hold the bodies before they are read.
    MorvithTest::settle(Morvith::Morvith::shared().networkManager()->requestQueue());
    std::vector<std::string> names;
    const auto bodies = transport->bodies();
    // Matches the compact form with no blank around the colon and captures the name alone. One
    // body can carry several events, so the inner loop below walks through every match and keeps
    // their order.
    static const std::regex event(R"re("event":"([^"]+)")re");
    for (size_t i = consumed; i < bodies.size(); ++i)
        for (std::sregex_iterator it(bodies[i].begin(), bodies[i].end(), event), end; it != end; ++it)
            names.push_back((*it)[1]);
    // Marks these bodies as read, so an event is returned once. SetUp calls this function and
    // drops the result, which keeps events of an earlier test out of the next one's exact lists.
    consumed = bodies.size();
    return names;
}

// Builds the real tab page, navigation stack and window over fake storage, a fake engine and
// requests that never finish. Events are seen at two points: the observer fills the list of
// reported ids at once, while sentEvents() reads what reached the transport.
class HomeTitleBarActionsTest : public testing::Test {
protected:
    void SetUp() override {
        // The fakes go in before any page or model is built, so nothing constructed further down
        // can touch the real preferences or keychain.
        Preferences::setStandard(std::make_shared<FakePreferences>());
        Keychain::setShared(std::make_shared<FakeKeychain>());
        FakeEngine::shared().reset();
        // The kit is one shared object, so it is overwritten with a fresh value. Otherwise a flag
        // such as hasTopConnectStatus, left set by one test, would still be set in the next.
        HomeDeviceViewKit::shared() = HomeDeviceViewKit();
        // The room request stays pending for good, so no reply can change the connection state
        // behind a test's back.
        RoomServiceRequest::replaceForTesting([](const API&) { return Promise<JoinRoomResponse>::pending().first; });
        // The observer captures the fixture itself, so TearDown has to remove it before the
        // fixture goes away.
        StatisticsEvent::setReportObserver(
            [this](std::string_view id, const std::vector<StatisticsParam>&) { reported.emplace_back(id); });
        (void)sentEvents();

        HomeTabViewController::Parts parts;
        parts.makeDevicePage = [] { return std::make_shared<PlainDevicePage>(); };
        parts.makeViewModel = [] {
            HomeTabViewModel::Services services;
            // The device list never answers either, which keeps the home page in its initial state
            // throughout a test.
            services.deviceList = [] { return Promise<DataResponse<DevicesResponse>>::pending().first; };
            return HomeTabViewModel::make(services);
        };
        parts.makeConnection = [] { return HomeConnectionViewModel::make(); };
        parts.openURL = [this](const std::string& url) { opened.push_back(url); };
        // One factory serves all four pages. They are bare controllers, so the sizes checked later
        // come from the pop-up's set-up and not from page content.
        const auto page = [] { return std::make_shared<BaseViewController>(); };
        parts.titleBarPages.makeSetting = page;
        parts.titleBarPages.makeDeviceManage = page;
        parts.titleBarPages.makeFeedback = page;
        parts.titleBarPages.makeAssistance = page;
        // The fixture keeps its own pointer to each window, so the counters can still be read
        // after the tab page has let go of it. The local variable hides the fixture's member of
        // the same name inside this lambda.
        parts.titleBarPages.makeMessageCenter = [this](std::function<void()> closed) {
            auto window = std::make_shared<FakeMessageCenter>();
            window->closed = std::move(closed);
            messageCenters.push_back(window);
            return window;
        };
        // Built from the inside out: the tab page, the stack that adds the title bar around it,
        // then the window that shows the stack. The callbacks in the parts capture the fixture,
        // which therefore has to outlive the tab page.
        tab = std::make_shared<HomeTabViewController>(parts);
        stack = std::make_shared<NavigationControllerWithTitlebar>(tab);
        window = std::make_unique<HomeWindow>();
        window->setContentViewController(stack);
        window->show();
        // Pop-ups need an active window. A platform may ignore this request, which is why the
        // tests that depend on it ask active() first and skip otherwise.
        QApplication::setActiveWindow(window.get());
        // Lets work queued during construction and showing finish before the test body starts.
        testLoop().drain();
    }
    void TearDown() override {
        // Goes first, so that nothing reported while the pages are being destroyed lands in the
        // fixture's list.
        StatisticsEvent::setReportObserver(nullptr);
        // Released from the outside in, the reverse of SetUp. The drain that follows runs deferred
        // clean-up while the fake engine, storage and request stub are still in place; only then
        // are those taken away.
        window.reset();
        stack.reset();
        tab.reset();
        testLoop().drain();
        // Undoes the installation made by the two sign-out tests that need a program; the other
        // tests never install one.
        ProgramContext::install(nullptr);
        RoomServiceRequest::replaceForTesting(nullptr);
        FakeEngine::shared().reset();
        HomeDeviceViewKit::shared() = HomeDeviceViewKit();
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
    }
    // Compares with the fixture's own window, so some other active window does not count.
    [[nodiscard]] bool active() const { return QApplication::activeWindow() == window.get(); }
    TitleBarView& titleBar() { return stack->customTitleBar(); }
    [[nodiscard]] size_t count(const std::string& event) const {
        return size_t(std::count(reported.begin(), reported.end(), event));
    }
    // Follows the user's path: the menu is opened first, then its sign-out button gets a real
    // mouse click. The alert comes back unanswered, and the caller decides which button to press.
    QMessageBox* openUserMenuAndSignOut() {
        tab->showUserMenu(*titleBar().userButton());
        QTest::mouseClick(&tab->navigationUserView().logoutButton(), Qt::LeftButton);
        return tab->navigationUserView().logoutAlert();
    }
    // Finds the button by its visible, localized title rather than by role or position. The alert
    // is used at once, so it must not be null.
    static void press(QMessageBox* alert, const std::string& title) {
        for (QAbstractButton* button : alert->buttons())
            if (button->text().toStdString() == title) {
                // The click runs its handlers directly, and the drain then runs what they queued,
                // such as the continuation of a settled promise. Callers can check results
                // straight after this returns.
                button->click();
                testLoop().drain();
                return;
            }
        // Ends this helper only; the calling test is marked as failed but carries on with its next
        // line.
        FAIL() << "no button " << title;
    }

    std::shared_ptr<HomeTabViewController> tab;
    std::shared_ptr<NavigationControllerWithTitlebar> stack;
    std::unique_ptr<HomeWindow> window;
    // Ids in the order the observer saw them, which the exact list checks rely on.
    std::vector<std::string> reported;
    std::vector<std::string> opened;
    std::vector<std::shared_ptr<FakeMessageCenter>> messageCenters;
};

// Runs one sequence over six pop-ups: show, check size, selection and event, dismiss, check
// release. Pointers to member functions pair each show call with the accessor that returns its
// pop-up.
TEST_F(HomeTitleBarActionsTest, PopUpsOpenAtTheirSizesWithTheirEvents) {
    if (!active())
        GTEST_SKIP() << "this platform does not activate windows";
    using Show = void (HomeTabViewController::*)();
    using Field = const std::shared_ptr<CommonPopup>& (HomeTabViewController::*)() const;
    struct Case {
        Show show;
        Field field;
        QSize size;
        // Null means that opening this pop-up must report nothing at all.
        const char* event;
    };
    const Case cases[] = {
        {&HomeTabViewController::showSetting, &HomeTabViewController::settingPopup, {524, 360}, "click_mine_setting"},
        {&HomeTabViewController::showDeviceManage,
         &HomeTabViewController::deviceManagePopup,
         {716, 540},
         "click_mine_device_manage"},
        {&HomeTabViewController::showFeedback, &HomeTabViewController::feedbackPopup, {716, 540}, nullptr},
        {&HomeTabViewController::showRemoteHelp, &HomeTabViewController::assistancePopup, {420, 458}, nullptr},
        {&HomeTabViewController::showDownloadMobile,
         &HomeTabViewController::downLoadPopup,
         {228, 320},
         "click_mine_download_mobile"},
        {&HomeTabViewController::showAbout, &HomeTabViewController::aboutPop, {228, 356}, "click_setting_about"},
    };
    for (const Case& c : cases) {
        // Each row is matched against the whole list, so events of the row before have to go.
        reported.clear();
        // Selected by hand because the user menu is not opened here. The check further down then
        // proves that showing the pop-up clears the selection.
        titleBar().userButton()->setSelected(true);
        ((*tab).*c.show)();
        // A reference to the tab page's pointer and not a copy, so the test does not become a
        // second owner that would keep the pop-up alive after dismissal.
        const auto& popup = ((*tab).*c.field)();
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->input, nullptr);
        // Equal minimum and maximum sizes mean the view is fixed: no layout can stretch or shrink
        // it.
        EXPECT_EQ(popup->input->customView->minimumSize(), c.size);
        EXPECT_EQ(popup->input->customView->maximumSize(), c.size);
        EXPECT_FALSE(titleBar().userButton()->isSelected());
        if (c.event)
            EXPECT_THAT(reported, ElementsAre(c.event));
        else
            EXPECT_THAT(reported, IsEmpty());
        popup->dismiss();
        // Let go of on the next turn, not from inside the pop-up's own dismissal.
        EXPECT_NE(((*tab).*c.field)(), nullptr);
        testLoop().drain();
        EXPECT_EQ(((*tab).*c.field)(), nullptr);
    }
}

TEST_F(HomeTitleBarActionsTest, TheCloseButtonsOfTheAboutBoxAndTheMobileCodeCloseTheirPopUp) {
    if (!active())
        GTEST_SKIP() << "this platform does not activate windows";
    using Show = void (HomeTabViewController::*)();
    using Field = const std::shared_ptr<CommonPopup>& (HomeTabViewController::*)() const;
    const std::pair<Show, Field> cases[] = {
        {&HomeTabViewController::showAbout, &HomeTabViewController::aboutPop},
        {&HomeTabViewController::showDownloadMobile, &HomeTabViewController::downLoadPopup},
    };
    for (const auto& [show, field] : cases) {
        ((*tab).*show)();
        // Moves the manual clock on by a second, so timed work from the opening is over before the
        // button is pressed.
        testLoop().advance(1);
        const auto& popup = ((*tab).*field)();
        ASSERT_NE(popup, nullptr);
        // The close button is the one button placed on the view itself, under the card.
        Ruvane::MacButton* close = nullptr;
        // children() lists direct children only, so buttons nested inside the card are not found.
        // Were there several at this level, the last would win.
        for (QObject* child : popup->input->customView->children())
            if (auto* button = dynamic_cast<Ruvane::MacButton*>(child))
                close = button;
        ASSERT_NE(close, nullptr);
        // Goes through the button itself instead of calling dismiss(), so the wiring from the
        // button to the pop-up is what gets tested.
        QTest::mouseClick(close, Qt::LeftButton);
        testLoop().advance(1);
        EXPECT_EQ(((*tab).*field)(), nullptr);
    }
}

TEST_F(HomeTitleBarActionsTest, TheMenuButtonPopsUpTheFunctionMenu) {
    // Enters at the title bar, so the call has to travel through its delegate to the tab page
    // before the menu can appear.
    titleBar().clickButton(titleBar().setButton());
    EXPECT_TRUE(tab->functionMenuView().isVisible());
    // Closed by hand so that the open menu does not linger into TearDown.
    tab->functionMenuView().close();
}

TEST_F(HomeTitleBarActionsTest, WithoutAKeyWindowOnlyTheSettingsClickIsCounted) {
    // Takes the key window away again, since SetUp activated it.
    QApplication::setActiveWindow(nullptr);
    if (QApplication::activeWindow())
        GTEST_SKIP() << "a window stays active";
    // All three calls are turned down, yet the settings click is still reported. Its event
    // therefore goes out ahead of the check for a key window, while the other two report only once
    // they get past it.
    tab->showSetting();
    tab->showDeviceManage();
    tab->showAbout();
    EXPECT_EQ(tab->settingPopup(), nullptr);
    EXPECT_EQ(tab->deviceManagePopup(), nullptr);
    EXPECT_EQ(tab->aboutPop(), nullptr);
    EXPECT_THAT(reported, ElementsAre("click_mine_setting"));
}

TEST_F(HomeTitleBarActionsTest, WebPagesOpenTheirAddressesAndReport) {
    tab->showFAQ();
    tab->showCustomerService();
    ASSERT_EQ(opened.size(), 2u);
    // Only asks that the two addresses differ, so a changed address does not break the test. The
    // injected callback collects them, and no browser opens.
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_THAT(reported, ElementsAre("click_mine_qa", "click_mine_cs"));
}

// On the manual clock: the click at 0 s opens the window, the one at 0.5 s only brings it forward,
// the one at 1.7 s reloads it, and after closing, the one at 2.9 s opens a second window.
TEST_F(HomeTitleBarActionsTest, MessageClicksWithinASecondOpenOneWindowThenReloadThenReopenAfterClosing) {
    // The title bar's own button reaches the tab page.
    titleBar().clickButton(titleBar().messagerCenterButton());
    testLoop().advance(0.5);
    tab->showMessageCenter();
    ASSERT_EQ(messageCenters.size(), 1u);
    EXPECT_EQ(messageCenters[0]->reloads, 0);
    // One call to the front for the opening and one for the repeated click; the zero reloads above
    // show that the repeat did nothing more.
    EXPECT_EQ(messageCenters[0]->fronts, 2);

    // Brings the time to 1.7 s after the first click and 1.2 s after the second, so the one-second
    // limit has passed whichever of them it is measured from.
    testLoop().advance(1.2);
    tab->showMessageCenter();
    EXPECT_EQ(messageCenters.size(), 1u);
    EXPECT_EQ(messageCenters[0]->reloads, 1);

    // The tab page must forget the window here. The fake itself lives on in the fixture's list, so
    // the null below is the tab page's own doing.
    messageCenters[0]->closed();
    EXPECT_EQ(tab->messageCenter(), nullptr);
    // Steps past the limit again, so the next click is not taken for a repeat of the last one.
    testLoop().advance(1.2);
    tab->showMessageCenter();
    EXPECT_EQ(messageCenters.size(), 2u);
    EXPECT_EQ(tab->messageCenter(), messageCenters[1]);
}

TEST_F(HomeTitleBarActionsTest, HoveringTheConnectionButtonShowsOnePanelUntilThePointerLeaves) {
    auto& panel = tab->connectStatusView();
    // The page on top of the stack: the tab page itself until another is pushed.
    QWidget* page = stack->topViewController()->view();
    // Entering twice without leaving must reuse the same panel; the count below would be 2 if a
    // second one were added to the page.
    tab->connectStatusHover(true);
    tab->connectStatusHover(true);
    EXPECT_EQ(panel.parentWidget(), page);
    const auto panels = std::count_if(page->children().begin(), page->children().end(),
                                      [](QObject* child) { return dynamic_cast<TitleBarPopoverView*>(child); });
    EXPECT_EQ(panels, 1);
    EXPECT_FALSE(panel.isHidden());
    EXPECT_TRUE(HomeDeviceViewKit::shared().hasTopConnectStatus);
    // QRect::right() is the last column inside, one less than the true edge, hence the added 1. On
    // a page 1100 wide the panel would end at 1074.
    EXPECT_EQ(panel.geometry().right() + 1, page->width() - 26);
    // The panel reaches above its 50-high box by the arrow.
    EXPECT_EQ(panel.boxRect().height(), 50);
    EXPECT_EQ(panel.height(), 50 + TitleBarPopoverView::kArrowOverhang);
    const QWidget* button = titleBar().connectState();
    // The arrow's geometry is relative to the panel, so it is shifted by the panel's position into
    // page coordinates. The button sits in the title bar, outside the page, so its centre is
    // mapped through the screen. One pixel of difference is allowed for rounding.
    const QRect arrow = panel.topIcon()->geometry().translated(panel.pos());
    EXPECT_NEAR(arrow.center().x(), page->mapFromGlobal(button->mapToGlobal(button->rect().center())).x(), 1);

    tab->connectStatusHover(false);
    // Leaving detaches the panel from the page instead of just hiding it, and clears the shared
    // flag. The panel object survives, so the reference taken at the top stays usable.
    EXPECT_EQ(panel.parentWidget(), nullptr);
    EXPECT_FALSE(HomeDeviceViewKit::shared().hasTopConnectStatus);
}

TEST_F(HomeTitleBarActionsTest, APressReconnectsOnlyInError) {
    const auto& model = tab->homeConnectViewModel();
    for (auto state : {HomeConnectionState::normal, HomeConnectionState::connecting}) {
        // The drain after this lets observers take in the state before the press, so the press is
        // judged against the new state.
        model->connectionState = state;
        testLoop().drain();
        tab->connectStatusClicked();
        testLoop().drain();
        EXPECT_EQ(model->connectionState.value(), state);
        // Guards against a press that leaves the state alone but still starts a retry countdown.
        EXPECT_FALSE(model->isCountingDown());
    }
    model->connectionState = HomeConnectionState::error;
    testLoop().drain();
    tab->connectStatusClicked();
    testLoop().drain();
    // The reconnect stops at this state because the stubbed room request never answers.
    EXPECT_EQ(model->connectionState.value(), HomeConnectionState::connecting);
}

// On a 2x screen the avatar's picture has twice as many pixels as points: it is placed by its points.
TEST(NavigationUserMenuViewLayout, TheAvatarIsPlacedByItsSizeInPoints) {
    NavigationUserMenuView menu;
    QLabel* avatar = nullptr;
    // The avatar is recognised as the label that carries a picture; text labels have a null pixmap
    // and are passed over.
    for (auto* label : menu.findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            avatar = label;
    ASSERT_NE(avatar, nullptr);
    // 112 pixels at a ratio of 2 make 56 points. In a menu 200 wide, placing by points gives x =
    // (200 - 56) / 2 = 72, while placing by pixels would give 44.
    QPixmap sharp(112, 112);
    sharp.setDevicePixelRatio(2);
    sharp.fill(Qt::gray);
    avatar->setPixmap(sharp);
    menu.show();
    // Qt sends no resize event when the size stays the same. Going one wider and back again forces
    // a new layout with the sharp picture in place.
    menu.resize(NavigationUserMenuView::kWidth + 1, NavigationUserMenuView::kHeight);
    QApplication::processEvents();
    menu.resize(NavigationUserMenuView::kWidth, NavigationUserMenuView::kHeight);
    QApplication::processEvents();
    EXPECT_EQ(avatar->geometry(), QRect((NavigationUserMenuView::kWidth - 56) / 2, 20, 56, 56));
}

TEST_F(HomeTitleBarActionsTest, TheUserMenuOpensOnceUnderTheButtonAndSignOutClosesItBeforeTheSheet) {
    if (!active())
        GTEST_SKIP() << "this platform does not activate windows";
    // The user manager is shared and outlives the fixture, so the last line of this test clears
    // the number again.
    UserManager::shared().phoneNumber.set("138****5678");
    auto* button = titleBar().userButton();
    tab->showUserMenu(*button);
    auto* handle = tab->navigationUserPopup();
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(handle->popover().isShown());
    EXPECT_EQ(handle->popover().contentSize(), QSize(200, 172));
    EXPECT_TRUE(button->isSelected());
    // Open already: a second click changes nothing.
    tab->showUserMenu(*button);
    // The same handle means the open menu was kept, not closed and built anew.
    EXPECT_EQ(tab->navigationUserPopup(), handle);

    std::filesystem::create_directories(VELKOR_SCREENSHOT_DIR);
    handle->popover().grab().save(QString(VELKOR_SCREENSHOT_DIR) + "/home-user-menu.png");

    // Starts as true so that the test also fails if the close callback never runs.
    bool shownWhenSheetCame = true;
    const auto sheets = [&] { return size_t(window->findChildren<QMessageBox*>().size()); };
    // Message boxes already under the window are counted first, so only a new one counts as the
    // sign-out sheet.
    const size_t before = sheets();
    // Wraps the handler already installed. The capture copies the old one before the assignment
    // replaces it, and it must still be called, since the application's own reaction to the
    // closing hangs on it.
    handle->popover().didClose = [&, inner = handle->popover().didClose] {
        shownWhenSheetCame = sheets() > before;
        if (inner)
            inner();
    };
    QTest::mouseClick(&tab->navigationUserView().logoutButton(), Qt::LeftButton);
    EXPECT_FALSE(shownWhenSheetCame);
    EXPECT_FALSE(handle->popover().isShown());
    EXPECT_FALSE(button->isSelected());
    EXPECT_NE(tab->navigationUserView().logoutAlert(), nullptr);
    // The menu's view has moved out of the closed pop-over and under the tab page's view, where it
    // still holds the alert.
    EXPECT_EQ(tab->navigationUserView().parentWidget(), tab->view());
    UserManager::shared().phoneNumber.set(std::nullopt);
}

TEST_F(HomeTitleBarActionsTest, SignOutAnsweredNoSendsOnlyTheSignOutEvent) {
    if (!active())
        GTEST_SKIP() << "this platform does not activate windows";
    int requests = 0;
    // Counts requests and leaves them pending, so an unwanted one would show in the counter
    // without setting off a success or failure path.
    tab->navigationUserView().logoutRequest = [&] {
        ++requests;
        return Promise<BaseResponse>::pending().first;
    };
    auto* alert = openUserMenuAndSignOut();
    ASSERT_NE(alert, nullptr);
    press(alert, Localizable::Alert::no());
    EXPECT_EQ(requests, 0);
    EXPECT_THAT(sentEvents(), ElementsAre("logout_event"));
}

TEST_F(HomeTitleBarActionsTest, SignOutSuccessStopsTheConnectionAndSignsOut) {
    if (!active())
        GTEST_SKIP() << "this platform does not activate windows";
    auto program = std::make_shared<RecordingProgram>();
    ProgramContext::install(program);
    // Gives the sign-out something to remove; without it the empty token checked at the end would
    // prove nothing.
    UserManager::shared().token.set("token");
    // Already fulfilled, so its continuation runs in the drain inside press() and no further
    // waiting is needed.
    tab->navigationUserView().logoutRequest = [] { return Promise<BaseResponse>::fulfilled(BaseResponse{}); };
    const auto& model = tab->homeConnectViewModel();
    // Read before signing out, because the check afterwards looks for this very connection among
    // the destroyed handles.
    const uint64_t handle = model->connectionHandle();

    press(openUserMenuAndSignOut(), Localizable::confirm());
    EXPECT_TRUE(model->connectionHandleDestroyStatus().count(handle));
    // The order matters as well as the calls: the stream is disconnected, then the user's windows
    // close, then the root window is set up again.
    EXPECT_THAT(program->calls, ElementsAre("disconnectHomeStreamer", "closeAllUserWindows", "setupRootWindow"));
    EXPECT_FALSE(UserManager::shared().token.get());
    EXPECT_THAT(sentEvents(), ElementsAre("logout_event", "logout_success"));
}

TEST_F(HomeTitleBarActionsTest, SignOutFailureShowsAToastAndKeepsTheUserSignedIn) {
    if (!active())
        GTEST_SKIP() << "this platform does not activate windows";
    auto program = std::make_shared<RecordingProgram>();
    ProgramContext::install(program);
    UserManager::shared().token.set("token");
    tab->navigationUserView().logoutRequest = [] {
        // The request fails only after the user has confirmed, so this covers the way back from a
        // sign-out already under way.
        return Promise<BaseResponse>::rejected(Error("APIError", 500, "service unavailable"));
    };

    press(openUserMenuAndSignOut(), Localizable::confirm());
    // Checked before the manual clock is moved on, so a toast that hides after a time is still up.
    EXPECT_TRUE(tab->myToast().isShowingToast());
    EXPECT_THAT(program->calls, IsEmpty());
    EXPECT_EQ(UserManager::shared().token.get(), "token");
    EXPECT_THAT(sentEvents(), ElementsAre("logout_event", "logout_fail"));
    // Here the token survives by design, so the test has to remove it from the shared manager; in
    // the success case the sign-out has done so.
    UserManager::shared().token.set(std::nullopt);
}

} // namespace
