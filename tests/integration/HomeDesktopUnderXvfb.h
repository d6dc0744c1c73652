#pragma once

// The program's home windows on a private X server, pressed and typed into with XTest, against DevService (the demo
// account), its signalling broker, the engine stand-in and a simulated device sharing the demo desktop. Screenshots
// go to VELKOR_SCREENSHOT_DIR, else to the build folder.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/QtShellApplication.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/Home/Window/HomeWindowController.h"
#include "Module/HomeDevice/ViewController/HomeDeviceViewController.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewKit.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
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
#include <QTimer>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdlib>
#include <gmock/gmock.h>

#ifndef VELKOR_BUILD_FOLDER
#define VELKOR_BUILD_FOLDER "."
#endif

// One private X server for the whole binary.
[[maybe_unused]] inline testing::Environment* const kHomeDesktop =
    testing::AddGlobalTestEnvironment(new XvfbApplication());

// The demo account's first computer: the one both home windows show first.
inline constexpr char kHomeDevice[] = "dev-win-01";

class HomeDesktopUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!XvfbApplication::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        // Caches (application lists, pictures) start empty in a folder of the test's own.
        Paths::setRootForTesting(scratch.path());
        signIn();
        setNetworkUp(true);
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
        records.setData(WindowInitLocation(records).recordKey(kHomeDevice), "");

        SimDeviceOptions options;
        options.deviceId = kHomeDevice;
        options.screens = deviceScreens();
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kHomeDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));

        shell = std::make_shared<QtShellApplication>();
        delegate = std::make_shared<AppDelegate>(shell, AppDelegateServices{});
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
    }

    // The screens the simulated device shows.
    [[nodiscard]] virtual std::vector<SimScreen> deviceScreens() const {
        return {SimScreen{1, 1280, 720, "Display 1"}};
    }

    // The windows of a test go first (closeWindows), then what every test shares.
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
        closeWindows();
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
        HomePushActions::shared() = {};
        SpiltHomeDeviceData::shared().clearData();
        RemoteImageLoader::shared().setClient(nullptr);
        Reachability::setProbe(nullptr);
        Paths::setRootForTesting({});
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }
    virtual void closeWindows() {}

    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        return XvfbApplication::waitFor(predicate, seconds);
    }
    // Waits with the program's timers running: the main queue's clock follows real time, as in the program.
    static bool waitWithTimers(const std::function<bool()>& predicate, int seconds = 30) {
        auto last = std::chrono::steady_clock::now();
        return waitFor(
            [&] {
                const auto now = std::chrono::steady_clock::now();
                testLoop().advance(std::chrono::duration<double>(now - last).count());
                last = now;
                return predicate();
            },
            seconds);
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
    // The home device page's way in: the program's own opening function, until the device's picture shows.
    ControlDeviceWindowController* openControlWindowTo(const std::string& deviceID) {
        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = deviceID;
        ControlDeviceProgramWiring::openControlWindow(delegate, deviceModel);
        EXPECT_TRUE(waitFor([&] { return session() != nullptr; }));
        auto* window = session();
        if (!window)
            return nullptr;
        EXPECT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(window); })));
        return window;
    }

    // ---- Real pointer and keys, through the X server.
    // The X server counts device pixels: a scaled screen (QT_SCALE_FACTOR) has more of them than points.
    void moveTo(QWidget* widget, QPoint point) {
        const QPointF global = QPointF(widget->mapToGlobal(point)) * widget->devicePixelRatioF();
        moveToGlobal(global.toPoint());
    }
    void moveToGlobal(QPoint global) {
        XTestFakeMotionEvent(x11, -1, global.x(), global.y(), CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(100);
    }
    void pressAt(QWidget* widget, QPoint point) {
        moveTo(widget, point);
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(150);
    }
    void click(QWidget* widget) { pressAt(widget, widget->rect().center()); }
    // Press, move in steps (past the drag threshold), release: global coordinates.
    void drag(QPoint from, QPoint to) {
        moveToGlobal(from);
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(100);
        for (int step = 1; step <= 8; ++step) {
            const QPoint at = from + (to - from) * step / 8;
            XTestFakeMotionEvent(x11, -1, at.x(), at.y(), CurrentTime);
            XFlush(x11);
            XvfbApplication::settle(60);
        }
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(200);
    }
    // The same gesture sent step by step from timers: a drag the program runs in a loop of its own (QDrag) still
    // gets the rest of it. Returns once the release went out.
    void dragWithinLoop(QPoint from, QPoint to) {
        constexpr int kSteps = 12;
        int step = 0;
        QTimer timer;
        timer.setInterval(60);
        QObject::connect(&timer, &QTimer::timeout, [this, &step, &timer, from, to] {
            const int at = step++;
            if (at == 0) {
                XTestFakeMotionEvent(x11, -1, from.x(), from.y(), CurrentTime);
            } else if (at == 1) {
                XTestFakeButtonEvent(x11, 1, True, CurrentTime);
            } else if (at <= kSteps + 1) {
                const QPoint point = from + (to - from) * (at - 1) / kSteps;
                XTestFakeMotionEvent(x11, -1, point.x(), point.y(), CurrentTime);
            } else if (at == kSteps + 2) {
                // A last move at the target, so the drop lands where the drag last was.
                XTestFakeMotionEvent(x11, -1, to.x(), to.y() + 1, CurrentTime);
            } else {
                XTestFakeButtonEvent(x11, 1, False, CurrentTime);
                timer.stop();
            }
            XFlush(x11);
        });
        timer.start();
        ASSERT_TRUE(waitFor([&] { return !timer.isActive(); }));
        XvfbApplication::settle(300);
    }
    void type(const std::string& text) { XvfbApplication::type(x11, text); }
    void key(unsigned long symbol) { XvfbApplication::key(x11, symbol); }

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
};

// The tabbed home window as the program assembles it: window, page stack, tab page and the device page from its
// factory. The window is the program's main window, so its title area has the home window's height.
class TabbedHomeUnderXvfbFixture : public HomeDesktopUnderXvfbTest {
protected:
    void closeWindows() override {
        if (tab && tab->homeConnectViewModel())
            tab->homeConnectViewModel()->closeAll();
        UIAdaptorQt::setMainWindowSource(nullptr);
        controller.reset();
        stack.reset();
        tab.reset();
    }

    void showTabbedHome() {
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

    std::shared_ptr<HomeTabViewController> tab;
    std::shared_ptr<NavigationControllerWithTitlebar> stack;
    std::unique_ptr<HomeWindowController> controller;
};
