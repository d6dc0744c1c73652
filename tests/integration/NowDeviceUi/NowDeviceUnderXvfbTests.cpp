// The old home window assembled as the program would (its window controller with the sidebar and the current
// device page, the control windows wired into the application delegate) on a private X server, against DevService,
// its signalling broker, the engine stand-in and a simulated device. Screenshots go to VELKOR_SCREENSHOT_DIR, else
// to the build folder.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/QtShellApplication.h"
#include "Bridge/StreamerManager.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomOutlineScrollView.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanButton.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanTipsLabel.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/NowDevice/ViewController/NowDeviceMoreMenu.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeConnectionViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/SwitchDevice/View/SwitchDeviceItemTableCell.h"
#include "Module/SwitchDevice/View/SwitchDeviceView.h"
#include "Module/SwitchDevice/ViewController/SwitchDeviceViewController.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"
#include "Platform/Reachability.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "Resources/Localizable.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"
#include "tests/integration/SimDeviceFrames.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <gmock/gmock.h>

#ifndef VELKOR_BUILD_FOLDER
#define VELKOR_BUILD_FOLDER "."
#endif

namespace {

[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new XvfbApplication());

// The demo account's computer the home selects first, and its offline television that can be woken.
constexpr char kDevice[] = "dev-win-01";
constexpr char kTV[] = "dev-tv-01";
constexpr char kSelf[] = "dev-mac-self";

class NowDeviceUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!XvfbApplication::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        signIn();
        // This computer is online in the account, so the service has someone on the television's network to
        // hand the wake-up to.
        DeviceInfo::setDeviceID(kSelf);
        sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
            DevServiceDevice self;
            self.deviceId = kSelf;
            self.alias = "This Computer";
            self.status = "CONNECTED";
            self.platform = 4;
            self.versionName = "1.0.0";
            account.devices.push_back(self);
        });
        setNetworkUp(true);
        // The system's answer on this machine is not the test's business: the network counts as up.
        Reachability::setProbe([] { return true; });
        ConnectErrorRecord::shared().reset();
        HomePushActions::shared() = {};
        // The wake-up push is only recorded: no magic packet is sent from this test.
        HomePushActions::shared().sendMagicPacketToBroadcast = [this](const std::string& ip, const std::string&,
                                                                      const std::string& mac) {
            wakePushes.push_back(ip + " " + mac);
        };
        SpiltHomeDeviceData::shared().clearData();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        RemoteImageLoader::shared().setClient(
            std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = sharedDevService().caFile().string()}));
        x11 = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);
        WindowRecordDefaults records;
        records.setData(WindowInitLocation(records).recordKey(kDevice), "");

        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));

        shell = std::make_shared<QtShellApplication>();
        delegate = std::make_shared<AppDelegate>(shell, AppDelegateServices{});
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
    }
    void TearDown() override {
        if (!XvfbApplication::application)
            return;
        if (delegate) {
            const auto sessions = delegate->controlWindowController;
            for (const auto& session : sessions) {
                if (session)
                    session->close();
            }
            (void)waitFor([&] { return delegate->controlWindowController.empty(); }, 20);
        }
        if (controller) {
            if (auto page = nowPage())
                page->clearPopups();
            if (controller->contentVC()->homeConnectViewModel())
                controller->contentVC()->homeConnectViewModel()->closeAll();
        }
        controller.reset();
        DispatchQueue::global().barrierSync([] {});
        XvfbApplication::settle();
        if (device)
            device->leave();
        if (x11)
            XCloseDisplay(x11);
        HomeDeviceViewModel::programWindows() = {};
        AppDelegate::setShared(nullptr);
        delegate.reset();
        shell.reset();
        HomePushActions::shared() = {};
        SpiltHomeDeviceData::shared().clearData();
        DeviceInfo::setDeviceID(std::nullopt);
        RemoteImageLoader::shared().setClient(nullptr);
        Reachability::setProbe(nullptr);
        Paths::setRootForTesting({});
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        return XvfbApplication::waitFor(predicate, seconds);
    }

    // The program's old home window; it fetches the account's devices and selects the first computer.
    void assemble() {
        controller = std::make_unique<SplitHomeWindowController>();
        controller->window()->move(0, 0);
        controller->window()->show();
        ASSERT_TRUE(waitFor([&] { return controller->window()->isVisible(); }));
        ASSERT_TRUE(waitFor([&] {
            const auto state = controller->contentVC()->homeConnectionState();
            return state == SpiltHomeConnectionState::normal;
        }));
    }
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        return std::dynamic_pointer_cast<NowDeviceController>(controller->contentVC()->contentItem());
    }
    [[nodiscard]] bool pageShows(const std::string& id) const {
        auto page = nowPage();
        return page && page->desktopView() && page->desktopView()->deviceInfo() &&
               page->desktopView()->deviceInfo()->deviceID == id && page->desktopView()->isVisible();
    }
    [[nodiscard]] std::shared_ptr<DeviceModel> listed(const std::string& id) const {
        const auto& list = SpiltHomeDeviceData::shared().getDeviceListData;
        if (!list)
            return nullptr;
        for (const auto& entry : list->bindedDevices)
            if (entry && entry->deviceID == id)
                return entry;
        return nullptr;
    }
    [[nodiscard]] ControlDeviceWindowController* session() const {
        for (const auto& entry : delegate->controlWindowController) {
            if (auto* shellEntry = dynamic_cast<ControlDeviceShellWindowController*>(entry.get()))
                return shellEntry->controller();
        }
        return nullptr;
    }
    [[nodiscard]] static bool firstFrameShown(ControlDeviceWindowController* window) {
        auto* metal = window->remoteFrameViewController().view()->findChild<MetalView*>();
        return window->page() && !window->page()->isFirstDisplay && metal && metal->paintedFrames() > 0;
    }
    void moveTo(QWidget* widget, QPoint point) {
        const QPoint global = widget->mapToGlobal(point);
        XTestFakeMotionEvent(x11, -1, global.x(), global.y(), CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(100);
    }
    // A real press and release at a point of the widget, through the X server.
    void pressAt(QWidget* widget, QPoint point) {
        moveTo(widget, point);
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
    }
    static void screenshot(QWidget* window, const QString& name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        const QString where = folder ? QString::fromLocal8Bit(folder) : QStringLiteral(VELKOR_BUILD_FOLDER);
        QDir().mkpath(where);
        window->grab().save(where + "/" + name);
    }
    // Selects a device of the fetched list the way the sidebar does, and waits for the page to show it.
    void select(const std::string& id) {
        ASSERT_TRUE(waitFor([&] { return listed(id) != nullptr; }));
        SpiltHomeDeviceData::shared().setCurrentSelectDevice(listed(id));
        nowPage()->reloadData();
        ASSERT_TRUE(waitFor([&] { return pageShows(id); }));
    }

    // The sidebar's row that names the device.
    [[nodiscard]] SwitchDeviceItemTableCell* sidebarRow(const QString& alias) const {
        auto& sidebar = dynamic_cast<SwitchDeviceViewController&>(*controller->contentVC()->switchItem());
        for (const auto& [path, cell] : sidebar.switchDeviceView()->outlineView()->rowCells()) {
            auto* row = dynamic_cast<SwitchDeviceItemTableCell*>(cell.data());
            if (row && row->titleLabel()->stringValue() == alias && row->isVisible())
                return row;
        }
        return nullptr;
    }

    Display* x11 = nullptr;
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
    std::unique_ptr<SplitHomeWindowController> controller;
    std::vector<std::string> wakePushes;
};

TEST_F(NowDeviceUnderXvfbTest, AClickOnTheOnlineComputersCardOpensItsDesktop) {
    assemble();
    select(kDevice);
    auto page = nowPage();
    auto* card = page->desktopView();
    EXPECT_EQ(card->deviceInfo()->alias, "Studio PC");
    EXPECT_EQ(card->deviceStatus(), DeviceLocalStatus::online);
    EXPECT_TRUE(card->wakeOnLanButton()->isHidden());
    XvfbApplication::settle(500);
    screenshot(controller->window(), "nowdevice-online.png");

    EXPECT_EQ(session(), nullptr);
    auto* hover = card->hoverView();
    pressAt(hover, QPoint(hover->width() / 2, hover->height() / 3));
    ASSERT_TRUE(waitFor([&] { return session() != nullptr; }));
    auto* window = session();
    EXPECT_EQ(window->connectManager()->deviceId, std::optional<std::string>(kDevice));
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(window); })));
    EXPECT_EQ(delegate->controlWindowController.size(), 1u);
}

TEST_F(NowDeviceUnderXvfbTest, TheMoreCellOfTheHoveredCardOpensTheOnlineComputersMenu) {
    assemble();
    select(kDevice);
    auto page = nowPage();
    auto* card = page->desktopView();
    auto* hover = card->hoverView();
    moveTo(hover, QPoint(hover->width() / 2, hover->height() / 2));
    testLoop().advance(NowDeviceDesktopView::kHoverDelay + NowDeviceDesktopView::kHoverDuration);
    ASSERT_TRUE(waitFor([&] { return card->currentState() == CustomViewState::hover; }));
    auto* more = card->moreButton();
    ASSERT_TRUE(waitFor([&] { return more->isVisible(); }));
    EXPECT_EQ(page->currentMoreMenu(), nullptr);

    pressAt(more, more->rect().center());
    ASSERT_TRUE(waitFor([&] { return page->currentMoreMenu() && page->currentMoreMenu()->isVisible(); }));
    auto* menu = page->currentMoreMenu();
    std::vector<std::string> items;
    for (auto* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            items.push_back(action->text().toStdString());
    namespace More = Localizable::NowDevice::More;
    EXPECT_THAT(items, testing::ElementsAre(More::restart(), More::rename(), More::remove()));
    XvfbApplication::settle(300);
    screenshot(controller->window(), "nowdevice-more-menu-page.png");
    screenshot(menu, "nowdevice-more-menu.png");
    menu->close();
}

TEST_F(NowDeviceUnderXvfbTest, TheWakeButtonOfTheOfflineTelevisionSendsTheWakeUpAndCountsDown) {
    assemble();
    select(kDevice);
    // The television is chosen with a click on its row in the sidebar.
    ASSERT_TRUE(waitFor([&] { return sidebarRow("Living Room TV") != nullptr; }));
    auto* row = sidebarRow("Living Room TV");
    pressAt(row, row->rect().center());
    ASSERT_TRUE(waitFor([&] { return pageShows(kTV); }));
    auto page = nowPage();
    auto* card = page->desktopView();
    EXPECT_EQ(card->deviceInfo()->alias, "Living Room TV");
    EXPECT_EQ(card->deviceStatus(), DeviceLocalStatus::offline);
    auto* button = card->wakeOnLanButton();
    ASSERT_TRUE(waitFor([&] { return button->isVisible(); }));
    EXPECT_FALSE(button->ringShown());
    XvfbApplication::settle(300);
    screenshot(controller->window(), "nowdevice-offline.png");

    pressAt(button, button->rect().center());
    ASSERT_TRUE(waitFor([&] { return button->ringShown() && !button->timeText().isEmpty(); }));
    EXPECT_EQ(button->timeText(), "01:59");
    ASSERT_TRUE(waitFor([&] { return !wakePushes.empty(); }));
    EXPECT_THAT(wakePushes, testing::ElementsAre("127.0.0.3 02:00:5e:10:00:05"));
    EXPECT_TRUE(SpiltHomeDeviceData::shared().wakeOnLanData.count(kTV));

    testLoop().advance(NowDeviceDesktopView::kBootingDelay);
    ASSERT_TRUE(waitFor([&] {
        return card->wakeOnLanTipsLabel()->label()->stringValue() ==
               QString::fromStdString(Localizable::NowDevice::WakeOnLan::booting());
    }));
    EXPECT_TRUE(card->wakeOnLanTipsLabel()->isVisible());
    EXPECT_TRUE(button->ringShown());
    EXPECT_TRUE(QRegularExpression("^01:5[0-9]$").match(button->timeText()).hasMatch())
        << button->timeText().toStdString();
    XvfbApplication::settle(300);
    screenshot(controller->window(), "nowdevice-waking.png");
}

} // namespace
