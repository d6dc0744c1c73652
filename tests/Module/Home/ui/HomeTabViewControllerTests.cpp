// The tabbed home window assembled with a plain device page: page switching, the new-feature alert, the
// signalling events and the title bar's binding.

#include "Common/Common/AppInfo.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/Tools/WakeOnLanManager.h"
#include "Module/Home/View/NewFeatureUpdateAlartView.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverViewButton.h"
#include "Module/Home/View/TitleMenuView/TitleBarView.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/ViewModel/HomeTabViewModel.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/MessageCenter/View/RedDotView.h"
#include "Module/NoDevice/ViewController/NoDeviceViewController.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/UIStyleSheet/Handy.h"
#include "Platform/DispatchQueue.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeNetworkInterfaces.h"
#include "Platform/fake/FakePreferences.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <deque>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::shared_ptr<DeviceModel> device(const std::string& id, int64_t platform = 1) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->platform = platform;
    d->status.wrappedValue = DeviceStatus::connected;
    return d;
}

// Stands in for the device page: it only writes down what the tab controller asks of it.
class PlaceholderDevicePage final : public BaseViewController, public HomeDevicePage {
public:
    std::vector<std::string> calls;
    std::weak_ptr<HomeDeviceViewControllerDelegate> delegate;
    void setDelegate(std::weak_ptr<HomeDeviceViewControllerDelegate> d) override { delegate = std::move(d); }
    void reloadData(const std::shared_ptr<DeviceModel>& d, const DataResponse<DevicesResponse>& r) override {
        calls.push_back("reload " + d->deviceID + " of " + std::to_string(r.data.bindedDevices.size()));
    }
    void refreshFileTransferView() override { calls.push_back("fileTransfer"); }
    void removeFileTransGuideView() override { calls.push_back("removeGuide"); }
    void viewWillAppear() override { calls.push_back("willAppear"); }
};

class HomeTabTest : public testing::Test {
protected:
    void SetUp() override {
        Preferences::setStandard(std::make_shared<FakePreferences>());
        FakeEngine::shared().reset();
        RoomServiceRequest::replaceForTesting([](const API&) { return Promise<JoinRoomResponse>::pending().first; });
        StatisticsEvent::setReportObserver(
            [this](std::string_view id, const std::vector<StatisticsParam>&) { events.emplace_back(id); });
        OnlineParameterManager::shared().onlineParameter.configures.reset();
        KeyValueStorageManager::shared().lastVersionAlertVersion.set(std::nullopt);
    }
    void TearDown() override {
        StatisticsEvent::setReportObserver(nullptr);
        window.reset();
        stack.reset();
        tab.reset();
        testLoop().drain();
        OnlineParameterManager::shared().onlineParameter.configures.reset();
        RoomServiceRequest::replaceForTesting(nullptr);
        FakeEngine::shared().reset();
        Preferences::setStandard(nullptr);
    }

    void assemble(bool show = true) {
        HomeTabViewController::Parts parts;
        parts.makeDevicePage = [this] {
            page = std::make_shared<PlaceholderDevicePage>();
            return page;
        };
        parts.makeViewModel = [this] {
            HomeTabViewModel::Services services;
            services.deviceList = [this] {
                ++listRequests;
                auto [promise, resolver] = Promise<DataResponse<DevicesResponse>>::pending();
                pending.push_back(resolver);
                return promise;
            };
            return HomeTabViewModel::make(services);
        };
        parts.makeConnection = [] { return HomeConnectionViewModel::make(); };
        // Replies come back later on the main queue, as the service's do.
        parts.fetchUnreadCount = [this](std::function<void(std::uint32_t)> done) {
            DispatchQueue::main().async([done, count = ++unreadFetches] { done(count); });
        };
        parts.uploadNetworkInfoForWakeOnLan = [this] { ++wakeOnLanUploads; };
        parts.openURL = [this](const std::string& url) { opened.push_back(url); };
        tab = std::make_shared<HomeTabViewController>(parts);
        stack = std::make_shared<NavigationControllerWithTitlebar>(tab);
        window = std::make_unique<HomeWindow>();
        window->setContentViewController(stack);
        if (show)
            window->show();
        testLoop().drain();
    }
    void answer(std::vector<std::shared_ptr<DeviceModel>> bound) {
        DataResponse<DevicesResponse> reply;
        reply.data.bindedDevices = std::move(bound);
        auto resolver = pending.front();
        pending.pop_front();
        resolver.fulfill(std::move(reply));
        testLoop().drain();
    }
    static void offerAlert(std::optional<std::string> link = "https://example.com/new") {
        ConfiguresResponse configures;
        FileTransferRes entry;
        entry.enable = true;
        VersionPopUpInfo info;
        info.title = "Something new";
        info.btnText = "Read";
        info.introLink = std::move(link);
        entry.popUpInfo = info;
        configures.fileTransferRes = entry;
        OnlineParameterManager::shared().onlineParameter.configures = configures;
    }
    static void configurationRefreshed() {
        NotificationCenter::defaultCenter().post(NotificationName::updateOnlineParameterSuccessNotification, nullptr);
        testLoop().drain();
    }
    [[nodiscard]] size_t count(const std::string& event) const {
        return size_t(std::count(events.begin(), events.end(), event));
    }

    std::shared_ptr<PlaceholderDevicePage> page;
    std::shared_ptr<HomeTabViewController> tab;
    std::shared_ptr<NavigationControllerWithTitlebar> stack;
    std::unique_ptr<HomeWindow> window;
    std::deque<Resolver<DataResponse<DevicesResponse>>> pending;
    int listRequests = 0;
    std::uint32_t unreadFetches = 0;
    int wakeOnLanUploads = 0;
    std::vector<std::string> opened;
    std::vector<std::string> events;
};

TEST_F(HomeTabTest, StartsOnTheDevicePageWithOneListRequestAndTheTitleBarBound) {
    assemble();
    EXPECT_EQ(window->size(), QSize(1100, 704));
    EXPECT_EQ(tab->currentController(), page.get());
    EXPECT_EQ(listRequests, 1);
    EXPECT_TRUE(tab->isShowing());
    EXPECT_TRUE(tab->firstLoadView());
    EXPECT_EQ(wakeOnLanUploads, 1);
    // Nothing to show before the first list: the page is not asked to reload.
    EXPECT_THAT(page->calls, ElementsAre("willAppear"));
    // The unread count of the first fetch reached the title bar's badge.
    EXPECT_EQ(stack->customTitleBar().redDotView()->number(), 1);

    tab->homeConnectViewModel()->connectionState = HomeConnectionState::error;
    testLoop().drain();
    EXPECT_EQ(stack->customTitleBar().connectState()->imageName(), "nav_icon_connect_fail_normal");
}

TEST_F(HomeTabTest, TheProgramsPartsReportThisComputersNetworkThroughTheSharedWakeOnLanManager) {
    auto interfaces = std::make_shared<FakeNetworkInterfaces>();
    interfaces->addLink("eth0", FakeNetworkInterfaces::kUpRunning, {1, 2, 3, 4, 5, 6});
    interfaces->addIPv4("eth0", FakeNetworkInterfaces::kUpRunning, "192.168.1.20", "255.255.255.0");
    int uploads = 0;
    WakeOnLanManager::Options options;
    options.upload = [&](const API&) {
        ++uploads;
        return Promise<BaseResponse>::pending().first;
    };
    WakeOnLanManager::installShared(std::make_shared<WakeOnLanManager>(interfaces, options));
    const auto parts = HomeTabViewController::programParts(nullptr);
    ASSERT_TRUE(parts.uploadNetworkInfoForWakeOnLan);
    parts.uploadNetworkInfoForWakeOnLan();
    EXPECT_EQ(uploads, 1);
    WakeOnLanManager::installShared(nullptr);
}

TEST_F(HomeTabTest, TheGuideComesOnceForAnEmptyListAndTheDevicePageReturnsWithItsDevice) {
    assemble();
    answer({device("phone", 2), device("tv", 5)});
    EXPECT_EQ(tab->currentController(), tab->noDeviceViewController().get());
    tab->switchPage(true);
    EXPECT_EQ(count("$AppViewScreen"), 1u);

    page->calls.clear();
    tab->viewModel()->reloadData();
    answer({device("win")});
    EXPECT_EQ(tab->currentController(), page.get());
    // The device and its reply reach the page before it comes back on screen.
    EXPECT_THAT(page->calls, ElementsAre("reload win of 1", "willAppear"));
}

TEST_F(HomeTabTest, TheTopPageIsThePageTheTabControllerShows) {
    assemble();
    QApplication::setActiveWindow(window.get());
    if (QApplication::activeWindow() != window.get())
        GTEST_SKIP() << "this platform does not activate windows";
    EXPECT_EQ(Handy::topViewController(), page.get());
    answer({});
    EXPECT_EQ(Handy::topViewController(), tab->noDeviceViewController().get());
}

TEST_F(HomeTabTest, ChoosingAnotherDeviceOnThePageChangesTheShownDeviceOnly) {
    assemble();
    answer({device("a"), device("b")});
    const auto chosen = device("b");
    tab->homeDeviceDidChoose(chosen);
    EXPECT_EQ(tab->viewModel()->curretnDevice(), chosen);
    EXPECT_EQ(tab->currentController(), page.get());
    EXPECT_FALSE(tab->isSignalingConnected());
}

TEST_F(HomeTabTest, TheAlertIsShownOncePerVersionAndOnlyWhileShowingWithNoneUp) {
    offerAlert();
    KeyValueStorageManager::shared().lastVersionAlertVersion.set(AppInfo::versionName());
    assemble();
    EXPECT_EQ(tab->homeAlertPopup(), nullptr);

    KeyValueStorageManager::shared().lastVersionAlertVersion.set(std::string("0.0.1"));
    configurationRefreshed();
    const auto alert = tab->homeAlertPopup();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(KeyValueStorageManager::shared().lastVersionAlertVersion.get(), AppInfo::versionName());

    // With the alert up, a due alert waits.
    KeyValueStorageManager::shared().lastVersionAlertVersion.set(std::string("0.0.1"));
    configurationRefreshed();
    EXPECT_EQ(tab->homeAlertPopup(), alert);
}

TEST_F(HomeTabTest, NoAlertWhileTheWindowIsNotShowing) {
    offerAlert();
    assemble(false);
    configurationRefreshed();
    EXPECT_FALSE(tab->isShowing());
    EXPECT_EQ(tab->homeAlertPopup(), nullptr);
    EXPECT_EQ(KeyValueStorageManager::shared().lastVersionAlertVersion.get(), std::nullopt);
}

TEST_F(HomeTabTest, ThePushRefreshesAndAnnouncesItselfEveryTime) {
    assemble();
    int announced = 0;
    auto token = NotificationCenter::defaultCenter().observe(NotificationName::receiveStreamerPush, nullptr, nullptr,
                                                             [&](const Notification&) { ++announced; });
    tab->connectStreamerPush("{}");
    tab->connectStreamerPush("not json");
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(listRequests, 3);

    // A reconnect reloads only after the computer slept.
    tab->noticeReconnectSignaling();
    EXPECT_EQ(listRequests, 3);
    tab->viewModel()->deviceIsSleep = true;
    tab->noticeReconnectSignaling();
    EXPECT_EQ(listRequests, 4);
}

TEST_F(HomeTabTest, TheFileTransferSwitchReachesThePageOnTheMainQueueAndHidingDropsTheGuide) {
    assemble();
    page->calls.clear();
    tab->viewModel()->handleUpdateTransferView();
    EXPECT_THAT(page->calls, IsEmpty());
    testLoop().drain();
    EXPECT_THAT(page->calls, ElementsAre("fileTransfer"));
    window->hide();
    EXPECT_FALSE(tab->isShowing());
    EXPECT_EQ(page->calls.back(), "removeGuide");
}

} // namespace

namespace {

class HomeAlertTest : public HomeTabTest {
protected:
    NewFeatureUpdateAlartView* alertView() {
        const auto& popup = tab->homeAlertPopup();
        if (!popup || !popup->input)
            return nullptr;
        return dynamic_cast<NewFeatureUpdateAlartView*>(popup->input->customView.data());
    }
    void settle() {
        for (int i = 0; i < 20; ++i)
            testLoop().advance(0.1);
    }
};

TEST_F(HomeAlertTest, TheActionOpensOnlyHttpsAndLeavesTheAlertUp) {
    struct Case {
        std::optional<std::string> link;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"https://example.com/new", {"https://example.com/new"}},
        {"http://example.com/new", {}},
        {"file:///etc/passwd", {}},
    };
    for (const auto& c : cases) {
        offerAlert(c.link);
        assemble();
        auto* view = alertView();
        ASSERT_NE(view, nullptr);
        events.clear();
        view->clickActionButton();
        EXPECT_EQ(opened, c.opened) << c.link.value_or("");
        EXPECT_EQ(count("click_home_popup_more"), c.opened.size()) << c.link.value_or("");
        EXPECT_NE(tab->homeAlertPopup(), nullptr);
        opened.clear();
        window.reset();
        stack.reset();
        tab.reset();
        testLoop().drain();
        KeyValueStorageManager::shared().lastVersionAlertVersion.set(std::nullopt);
    }
}

TEST_F(HomeAlertTest, CancelReportsAndClosesCloseOnlyCloses) {
    for (const bool cancel : {true, false}) {
        offerAlert();
        KeyValueStorageManager::shared().lastVersionAlertVersion.set(std::nullopt);
        assemble();
        auto* view = alertView();
        ASSERT_NE(view, nullptr);
        events.clear();
        cancel ? view->clickCancelButton() : view->clickCloseButton();
        settle();
        EXPECT_EQ(count("click_home_popup_got"), cancel ? 1u : 0u);
        EXPECT_EQ(tab->homeAlertPopup(), nullptr);
        window.reset();
        stack.reset();
        tab.reset();
        testLoop().drain();
    }
}

TEST_F(HomeAlertTest, TheClosedAlertIsLetGoOnlyAfterItsDismissal) {
    offerAlert();
    KeyValueStorageManager::shared().lastVersionAlertVersion.set(std::nullopt);
    assemble();
    ASSERT_NE(alertView(), nullptr);
    std::weak_ptr<CommonPopup> shown = tab->homeAlertPopup();
    bool aliveAfterCallBack = false;
    auto ownerCallBack = tab->homeAlertPopup()->dismissFinishCallBack;
    tab->homeAlertPopup()->dismissFinishCallBack = [shown, ownerCallBack, seen = &aliveAfterCallBack] {
        auto kept = shown;
        auto run = ownerCallBack;
        auto* flag = seen;
        run();
        *flag = !kept.expired();
    };
    alertView()->clickCloseButton();
    settle();
    EXPECT_TRUE(aliveAfterCallBack);
    EXPECT_TRUE(shown.expired());
    EXPECT_EQ(tab->homeAlertPopup(), nullptr);
    window.reset();
    stack.reset();
    tab.reset();
    testLoop().drain();
}

TEST(NewFeatureAlert, NoOrAnEmptyActionTitleLeavesOneCentredButton) {
    for (const std::optional<std::string>& title : {std::optional<std::string>(), std::optional<std::string>("")}) {
        NewFeatureUpdateAlartView alert;
        alert.resize(NewFeatureUpdateAlartView::kWidth, NewFeatureUpdateAlartView::kHeight);
        alert.configure(std::nullopt, "Title", "Text", std::nullopt, title);
        EXPECT_FALSE(alert.actionButton()->isVisibleTo(&alert));
        const QRect cancel = alert.cancelButton()->geometry().translated(alert.cancelButton()->parentWidget()->pos());
        EXPECT_EQ(cancel.left() + cancel.width() / 2, alert.width() / 2);
        EXPECT_EQ(cancel.bottom() + 1, alert.height() - 26);
        // A later configuration does not bring the hidden button back.
        alert.configure(std::nullopt, "Title", "Text", std::nullopt, "More");
        EXPECT_FALSE(alert.actionButton()->isVisibleTo(&alert));
    }
}

TEST(NewFeatureAlert, APictureIsFittedIntoTheBandAndOneArrivingLateIsDropped) {
    std::vector<std::function<void(std::optional<QImage>)>> loads;
    auto alert = std::make_unique<NewFeatureUpdateAlartView>();
    alert->imageLoad = [&](const std::string&, std::function<void(std::optional<QImage>)> done) {
        loads.push_back(std::move(done));
    };
    alert->configure("https://example.com/a.png", "T", "C", std::nullopt, "More");
    alert->configure("https://example.com/b.png", "T", "C", std::nullopt, "More");
    ASSERT_EQ(loads.size(), 2u);
    QImage wide(1316, 200, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    loads[0](wide);
    EXPECT_EQ(alert->imageView()->image().size(), QSize(658, 100));
    // A failed load leaves the band as it was.
    loads[1](std::nullopt);
    EXPECT_EQ(alert->imageView()->image().size(), QSize(658, 100));
    alert.reset();
    loads[1](wide);
}

} // namespace
