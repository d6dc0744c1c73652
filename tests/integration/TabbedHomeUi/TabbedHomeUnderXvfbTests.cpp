// The tabbed home window assembled as the program would (window and its controller, page stack with the title
// bar, tab page, the device page from its factory, the control windows wired into the application delegate) on a
// private X server, against DevService, its signalling broker, the engine stand-in and a simulated device. A
// screenshot of the filled window goes to VELKOR_SCREENSHOT_DIR, else to the build folder.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/QtShellApplication.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverViewButton.h"
#include "Module/Home/View/TitleMenuView/TitleBarView.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/Home/Window/HomeWindowController.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationCell.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationIcon.h"
#include "Module/HomeDevice/View/HomeDeviceApplicationView.h"
#include "Module/HomeDevice/View/HomeDeviceBackGroundView.h"
#include "Module/HomeDevice/View/HomeDeviceInfoView.h"
#include "Module/HomeDevice/View/HomeDeviceView.h"
#include "Module/HomeDevice/View/HomeDeviceWallpaperView.h"
#include "Module/HomeDevice/ViewController/HomeDeviceViewController.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/Room/HomePushActions.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Module/UIStyleSheet/UIAdaptor+Qt.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"
#include "Platform/Reachability.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"
#include "tests/integration/SimDeviceFrames.h"

#include <QDir>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <gmock/gmock.h>

#ifndef VELKOR_BUILD_FOLDER
#define VELKOR_BUILD_FOLDER "."
#endif

namespace {

[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new XvfbApplication());

// The demo account's first computer, the one the home shows by default.
constexpr char kDevice[] = "dev-win-01";

class TabbedHomeUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!XvfbApplication::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        // Caches (the device's application list, pictures) start empty in a folder of the test's own.
        Paths::setRootForTesting(scratch.path());
        signIn();
        setNetworkUp(true);
        // The system's answer on this machine is not the test's business: the network counts as up.
        Reachability::setProbe([] { return true; });
        ConnectErrorRecord::shared().reset();
        HomePushActions::shared() = {};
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

        // The program's delegate with its control windows, as the program wires them.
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
        if (tab && tab->homeConnectViewModel())
            tab->homeConnectViewModel()->closeAll();
        UIAdaptorQt::setMainWindowSource(nullptr);
        controller.reset();
        stack.reset();
        tab.reset();
        // Blurs and picture loads run on workers: none may still be drawing when the application goes.
        DispatchQueue::global().barrierSync([] {});
        XvfbApplication::settle();
        if (device)
            device->leave();
        if (x11)
            XCloseDisplay(x11);
        HomeDeviceViewModel::programWindows() = {};
        HomeDeviceViewKit::shared() = HomeDeviceViewKit();
        AppDelegate::setShared(nullptr);
        delegate.reset();
        shell.reset();
        SpiltHomeDeviceData::shared().clearData();
        RemoteImageLoader::shared().setClient(nullptr);
        Reachability::setProbe(nullptr);
        Paths::setRootForTesting({});
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        return XvfbApplication::waitFor(predicate, seconds);
    }

    // Window, page stack, tab page and the device page from its factory, with the program's own parts. The window
    // is the program's main window, so its title area has the home window's height.
    void assemble() {
        UIAdaptorQt::setMainWindowSource([this] {
            UIAdaptorQt::MainWindow main;
            main.exists = controller != nullptr;
            main.isHomeWindowKind = true;
            main.controller = controller.get();
            return main;
        });
        tab = std::make_shared<HomeTabViewController>(
            HomeTabViewController::programParts([] { return std::make_shared<HomeDeviceViewController>(); }));
        stack = std::make_shared<NavigationControllerWithTitlebar>(tab);
        auto* window = new HomeWindow();
        window->setContentViewController(stack);
        controller = std::make_unique<HomeWindowController>(window);
        window->move(0, 0);
        controller->showWindow();
    }
    [[nodiscard]] HomeDeviceViewController& page() const {
        return dynamic_cast<HomeDeviceViewController&>(*tab->homeDeviceViewController());
    }
    [[nodiscard]] HomeDeviceView& panel() const { return *page().homeDeviceView(); }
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
    [[nodiscard]] std::vector<QString> shortcutTitles() const {
        std::vector<QString> titles;
        auto* grid = panel().application();
        for (size_t i = 0; i < grid->numberOfItems(); ++i)
            titles.push_back(grid->cell(i) ? grid->cell(i)->titleText() : QString());
        return titles;
    }
    // A real press and release at a point of the widget, through the X server.
    void pressAt(QWidget* widget, QPoint point) {
        const QPoint global = widget->mapToGlobal(point);
        XTestFakeMotionEvent(x11, -1, global.x(), global.y(), CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(100);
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

    Display* x11 = nullptr;
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<HomeTabViewController> tab;
    std::shared_ptr<NavigationControllerWithTitlebar> stack;
    std::unique_ptr<HomeWindowController> controller;
};

TEST_F(TabbedHomeUnderXvfbTest, TheDevicePageFillsFromTheServiceAndAPressOnTheCardReachesTheDesktop) {
    assemble();
    ASSERT_TRUE(waitFor([&] { return controller->window()->isVisible(); }));
    EXPECT_EQ(controller->window()->size(), QSize(HomeWindow::kWidth, HomeWindow::kHeight));

    // The signalling comes up, and the connection button goes away with it.
    ASSERT_TRUE(
        waitFor([&] { return tab->homeConnectViewModel()->connectionState.value() == HomeConnectionState::normal; }));
    EXPECT_TRUE(stack->customTitleBar().connectState()->isHidden());
    EXPECT_EQ(stack->customTitleBar().height(), 39);

    // The list names the device page's device; its card, background and shortcuts fill from the service.
    EXPECT_EQ(tab->currentController(), tab->homeDeviceViewController().get());
    ASSERT_TRUE(waitFor([&] {
        const auto& shown = page().homeDeviceViewModel()->shownDevice();
        return shown && shown->deviceID == kDevice;
    }));
    auto& card = *panel().wallpaper();
    EXPECT_EQ(panel().deviceInfo()->nameText(), "Studio PC");
    ASSERT_TRUE(waitFor([&] { return !card.wallpaperImage().isNull() && !card.showsDefaultWallpaper(); }));
    ASSERT_TRUE(waitFor([&] { return panel().backGround()->blurImage.has_value(); }));
    EXPECT_FALSE(panel().backGround()->wallpaperImage().isNull());
    ASSERT_TRUE(waitFor([&] {
        const auto titles = shortcutTitles();
        return titles.size() == 6 && !titles[0].isEmpty();
    }));
    // The first six of the device's ten, in the service's order.
    EXPECT_THAT(shortcutTitles(), testing::UnorderedElementsAre("Photo Editor", "Code Studio", "Music Player",
                                                                "Terminal", "图片查看器", "Éditeur de texte"));
    ASSERT_TRUE(waitFor([&] {
        for (size_t i = 0; i < 6; ++i) {
            if (panel().application()->cell(i)->wallpaper()->shows() != HomeDeviceApplicationIcon::Shows::cover)
                return false;
        }
        return true;
    }));
    EXPECT_TRUE(card.onlineBadgeShown());
    XvfbApplication::settle(500);
    screenshot(controller->window(), "tabbed-home-device-page.png");

    // A press on the wallpaper, away from the badge, shows the pressed look; the desktop is asked for 0.3 s later.
    auto* mask = card.statusMask();
    pressAt(mask, QPoint(mask->width() / 2, mask->height() / 3));
    ASSERT_TRUE(waitFor([&] { return card.look() == HomeDeviceWallpaperView::Look::pressed; }));
    EXPECT_EQ(session(), nullptr);
    testLoop().advance(HomeDeviceWallpaperView::kPressDelay);
    ASSERT_TRUE(waitFor([&] { return session() != nullptr; }));
    auto* window = session();
    EXPECT_EQ(window->connectManager()->deviceId, std::optional<std::string>(kDevice));
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(window); })));
    EXPECT_EQ(delegate->controlWindowController.size(), 1u);
}

} // namespace
