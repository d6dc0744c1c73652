// A control window under a private X server, driven with real pointer and key events through XTest: the session
// runs against the engine stand-in, DevService and a simulated device on loopback. With VELKOR_SCREENSHOT_DIR set,
// the screen is saved at the moments worth looking at.

#include "AppDelegate/ProgramServicesWindows.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/Response/DevicesResponse.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "Ruvane/ImageButton.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/SimDeviceFrames.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr char kDevice[] = "dev-win-01";

// Holds the one X server, QApplication and raw X connection that the tests share; gtest sets them
// up before the first test and takes them down after the last. If the server doesn't start,
// application and display stay null, and the fixture reads that as its cue to skip.
class DesktopEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        xvfb = std::make_unique<XvfbDisplay>();
        if (!xvfb->isRunning())
            return;
        // The platform plugin is chosen while QApplication is constructed, so the variable has to
        // be set before that line.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        application = std::make_unique<QApplication>(argc, argv);
        // The program's own window-system services: on this bare server full screen is the window's to take.
        ProgramServicesWindows::install();
        // A connection of its own beside the toolkit's, used for XTest input and for asking the
        // server about windows. A null name makes Xlib take the server from DISPLAY; the result is
        // null if it can't connect.
        display = XOpenDisplay(nullptr);
    }
    void TearDown() override {
        // Clients go before the server: this connection, then the application, then Xvfb. Xlib
        // ends the process when a connection it still holds breaks.
        if (display)
            XCloseDisplay(display);
        display = nullptr;
        application.reset();
        xvfb.reset();
    }

    static inline std::unique_ptr<XvfbDisplay> xvfb;
    static inline std::unique_ptr<QApplication> application;
    static inline Display* display = nullptr;

private:
    // QApplication keeps references to argc and argv for its whole life, so they are members and
    // not locals of SetUp.
    int argc = 1;
    char name[8] = "velkor";
    char* argv[2] = {name, nullptr};
};
// Registered during static initialisation, before main runs. gtest takes ownership of the
// environment, so nothing here deletes it; the pointer exists only to have its initialiser run.
[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new DesktopEnvironment);

class ControlWindowUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        // Skipping returns before the device is made, and gtest still runs TearDown after it,
        // which is why TearDown checks each pointer before using it.
        if (!DesktopEnvironment::application || !DesktopEnvironment::display)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        signIn();
        setNetworkUp(true);
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        // The loader is shared by the process. It needs a client that accepts DevService's
        // certificate authority to fetch images such as the wallpaper; TearDown takes the client
        // out again.
        RemoteImageLoader::shared().setClient(
            std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = sharedDevService().caFile().string()}));

        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 1920, 1080, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        // A successful join() isn't a room yet; the state changes later, while the loop runs.
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
        // The window record is kept under the device id, which the tests share. Overwriting it
        // keeps one test's last window position out of the next.
        WindowRecordDefaults records;
        records.setData(WindowInitLocation(records).recordKey(kDevice), "");

        const auto list = expectValue<DataResponse<DevicesResponse>>(API::getDeviceList()).data;
        for (const auto& record : list.bindedDevices) {
            if (record->deviceID == kDevice)
                studio = record;
        }
        // The session is opened with the record the account's device list returns, so a device
        // missing from that list stops the test here.
        ASSERT_TRUE(studio);
    }
    void TearDown() override {
        if (controller) {
            // A window the test has already closed isn't closed again, and the wait then ends at
            // once because removed is already above 0. The result is dropped: a timeout here must
            // not keep the rest from being taken down.
            if (controller->window() && controller->window()->isVisible())
                controller->window()->close();
            (void)waitFor([&] { return removed > 0; });
            // The QPointer turns null if the controller has already been destroyed, and deleting
            // null does nothing.
            delete controller.data();
        }
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        // The configuration is stored per device id and outlives the test. Without this, the
        // renderMode 1 of the original-size test would carry over into a test that expects the
        // fitted picture.
        CustomVideoConfigStore::store(kDevice, CustomVideoConfig{});
        RemoteImageLoader::shared().setClient(nullptr);
        StreamerManager::share().setVerboseLogHandler(nullptr);
        if (DesktopEnvironment::application)
            APIIntegrationTest::TearDown();
    }

    // Polls the predicate on the test loop for at most the given number of seconds. Qt's events
    // are processed before each check, because the state the predicates look at changes in event
    // handlers.
    static bool waitFor(const std::function<bool()>& predicate, int seconds = 10) {
        return testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return predicate();
            },
            std::chrono::seconds(seconds));
    }
    // Lets the X server and the toolkit settle: events delivered, windows painted.
    static void settle() {
        // XSync sends what is buffered and returns once the server has handled it; False keeps the
        // events already queued. The turns that follow are repeated because handling one event
        // often posts another, such as a move that leads to a repaint.
        XSync(DesktopEnvironment::display, False);
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents();
        }
        XSync(DesktopEnvironment::display, False);
        QApplication::processEvents();
    }

    void open() {
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        ConnectDeviceInput input;
        input.roomManager = room;
        input.deviceId = kDevice;
        input.deviceInfo = studio;
        controller = new ControlDeviceWindowController();
        // Set before the window is shown, so no close can be missed. Only the controller under
        // test is counted; TearDown and the first test wait on this count.
        controller->removeFromControlWindows = [this](ControlDeviceWindowController* leaving) {
            if (leaving == controller.data())
                ++removed;
        };
        controller->setFrameWindow(input);
        controller->showWindow();
        ASSERT_TRUE(waitFor([&] { return controller->window()->isVisible(); }));
    }

    // True once the page has left its first-display state and the picture view has painted. A view
    // not created yet counts as not shown, so this can be polled from the moment open() returns.
    bool firstFrameShown() const {
        auto* metal = controller->remoteFrameViewController().view()->findChild<MetalView*>();
        return !controller->page()->isFirstDisplay && metal && metal->paintedFrames() > 0;
    }

    // ---- Real input -----------------------------------------------------------------------------------------
    static void pointerTo(QPoint global) {
        // Screen -1 means the screen the pointer is on, and the coordinates are absolute. Settling
        // after each motion delivers it before the next is sent, so a drag arrives as separate
        // steps.
        XTestFakeMotionEvent(DesktopEnvironment::display, -1, global.x(), global.y(), CurrentTime);
        XFlush(DesktopEnvironment::display);
        settle();
    }
    static void button(bool down) {
        // Button 1 is the left one. The server keeps it pressed until the matching call with
        // false, which is what makes pointerTo() in between a drag.
        XTestFakeButtonEvent(DesktopEnvironment::display, 1, down ? True : False, CurrentTime);
        XFlush(DesktopEnvironment::display);
        settle();
    }
    // Where the X server has the widget's window now. The toolkit takes a move it asked for at once, but the server
    // may still hold the request behind this connection's pointer events, which it would then place by the old
    // position.
    static QPoint serverOrigin(QWidget* widget) {
        int x = 0;
        int y = 0;
        Window child = 0;
        Display* display = DesktopEnvironment::display;
        // A round trip that maps the top-level window's own (0, 0) to root coordinates, whichever
        // child widget was passed in.
        XTranslateCoordinates(display, Window(widget->window()->winId()), DefaultRootWindow(display), 0, 0, &x, &y,
                              &child);
        return {x, y};
    }
    // Aims only once the server and the toolkit agree on the window's place, then presses and
    // releases at the widget's centre. A timeout is recorded as a failure, but the click is still
    // sent.
    static void click(QWidget* widget) {
        QWidget* window = widget->window();
        EXPECT_TRUE(waitFor([&] { return serverOrigin(window) == window->geometry().topLeft(); }))
            << "the server holds the window at " << serverOrigin(window).x() << "," << serverOrigin(window).y();
        pointerTo(widget->mapToGlobal(widget->rect().center()));
        button(true);
        button(false);
    }
    // Presses in the order given and releases in reverse, so modifiers listed first surround the
    // last key: Super, Control, f goes down in that order and comes up as f, Control, Super.
    static void keys(std::initializer_list<KeySym> held) {
        for (KeySym sym : held)
            XTestFakeKeyEvent(DesktopEnvironment::display, XKeysymToKeycode(DesktopEnvironment::display, sym), True,
                              CurrentTime);
        for (auto it = std::rbegin(held); it != std::rend(held); ++it)
            XTestFakeKeyEvent(DesktopEnvironment::display, XKeysymToKeycode(DesktopEnvironment::display, *it), False,
                              CurrentTime);
        XFlush(DesktopEnvironment::display);
        settle();
    }

    static void screenshot(const char* name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        // Unset and empty both mean no pictures. Otherwise the whole screen is grabbed, and a
        // picture that can't be written fails the test.
        if (!folder || !*folder)
            return;
        settle();
        QDir().mkpath(folder);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.save(QDir(folder).filePath(name))) << name;
    }

    std::shared_ptr<DeviceModel> studio;
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    QPointer<ControlDeviceWindowController> controller;
    int removed = 0;
};

TEST_F(ControlWindowUnderXvfbTest, TheStripDragsZoomTogglesFullScreenAndCloseEndsTheSession) {
    // The room's reply is held until the wallpaper has been seen.
    DevServiceFault hold;
    // The fault must be in place before open() starts the join. Its 20 seconds outlast the 10 of
    // waitFor, so the reply can't arrive by itself during the wallpaper check; releaseDelayed()
    // ends the hold early.
    hold.kind = DevServiceFault::Kind::delay;
    hold.path = std::string("/api/v1/room/join/by_device/") + kDevice;
    hold.seconds = 20;
    hold.times = 1;
    sharedDevService().hook().addFault(hold);
    open();
    auto page = controller->page();
    ASSERT_TRUE(waitFor([&] { return page->wallpaperBlurImage().has_value(); }));
    EXPECT_TRUE(page->wallpaperView()->isVisible());
    EXPECT_TRUE(page->isFirstDisplay);
    screenshot("1-wallpaper-before-first-frame.png");
    sharedDevService().hook().releaseDelayed();

    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    EXPECT_FALSE(page->wallpaperView()->isVisible());
    // The picture is larger than the screen: the window takes the screen and the picture is fitted into it.
    const QRect screen = controller->window()->screen()->geometry();
    EXPECT_LE(controller->window()->width(), screen.width());
    EXPECT_LE(controller->window()->height(), screen.height());
    EXPECT_TRUE(page->scrollView()->isHidden());
    screenshot("2-picture-fitted.png");

    // A key typed in the window reaches the device as a press and a release.
    keys({XK_a});
    // Searches all the device has received so far. The quotes are part of the search, so a longer
    // action name that merely starts with kbd_press doesn't count.
    const auto typed = [&](const char* action) {
        for (const auto& received : device->received()) {
            if (received.channel == QuarnChannelControl &&
                received.text.find(std::string("\"") + action + "\"") != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitFor([&] { return typed("kbd_press") && typed("kbd_release"); }));

    // Dragging the strip moves the window by as much as the pointer moved.
    QWidget* strip = controller->page()->controlTitleBarController().moveableView();
    const QPoint before = controller->window()->pos();
    // Taken once, before the window moves. The steps are offsets from this fixed point: (15, 10),
    // (30, 20), (45, 30) and (60, 40), so the window must end 60 right and 40 down.
    const QPoint start = strip->mapToGlobal(QPoint(strip->width() / 2, strip->height() / 2));
    pointerTo(start);
    button(true);
    for (int step = 1; step <= 4; ++step)
        pointerTo(start + QPoint(15 * step, 10 * step));
    button(false);
    EXPECT_TRUE(waitFor([&] { return controller->window()->pos() == before + QPoint(60, 40); }))
        << controller->window()->pos().x() << "," << controller->window()->pos().y();
    // Read after the drag, because leaving full screen must bring back exactly this place and
    // size.
    const QRect windowed = controller->window()->geometry();

    // Zoom enters full screen; the kept shortcut leaves it.
    auto* buttons = page->controlTitleBarController().standardButtonsView();
    ASSERT_TRUE(buttons);
    click(buttons->zoomButton());
    // The flag alone wouldn't show that the window covers the screen, so both are waited for
    // together.
    ASSERT_TRUE(waitFor([&] { return controller->isFullScreen && controller->window()->geometry() == screen; }))
        << "full screen " << controller->isFullScreen << ", window at " << controller->window()->x() << ","
        << controller->window()->y() << " " << controller->window()->width() << "x" << controller->window()->height();
    EXPECT_EQ(page->inputViewTop(), 0);
    keys({XK_Super_L, XK_Control_L, XK_f});
    EXPECT_TRUE(waitFor([&] { return !controller->isFullScreen && controller->window()->geometry() == windowed; }));
    EXPECT_EQ(page->inputViewTop(), 40);

    // Close: the session ends on the device's side.
    ASSERT_EQ(device->connectedPeers().size(), 1u);
    // One peer was connected just before this, so an empty list afterwards is the result of the
    // close.
    click(buttons->closeButton());
    EXPECT_TRUE(waitFor([&] { return removed == 1; }));
    EXPECT_TRUE(waitFor([&] { return device->connectedPeers().empty(); }));
}

TEST_F(ControlWindowUnderXvfbTest, AtOriginalSizeThePictureScrollsInsideTheWindow) {
    // Stored before open(), so the session starts with this render mode instead of having it
    // changed midway.
    CustomVideoConfig config;
    config.renderMode = 1;
    CustomVideoConfigStore::store(kDevice, config);
    open();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
    auto page = controller->page();
    ASSERT_FALSE(page->scrollView()->isHidden());
    ASSERT_TRUE(page->scrollView()->widget());
    // The size of the simulated screen from SetUp, pixel for pixel, while the window itself is
    // kept within the smaller X screen; hence both scroll bars.
    EXPECT_EQ(page->scrollView()->widget()->size(), QSize(1920, 1080));
    EXPECT_TRUE(waitFor([&] {
        return page->scrollView()->horizontalScrollBar()->isVisible() &&
               page->scrollView()->verticalScrollBar()->isVisible();
    }));
    // Scrolled to the middle, so the picture shows it is not at its corner.
    page->scrollView()->horizontalScrollBar()->setValue(page->scrollView()->horizontalScrollBar()->maximum() / 2);
    page->scrollView()->verticalScrollBar()->setValue(page->scrollView()->verticalScrollBar()->maximum() / 2);
    screenshot("3-original-size-scroll-bars.png");
    // The input view keeps clear of the scroll bars.
    const QRect input = page->controlEventView()->geometry();
    // The scroll bar's corner is mapped into the page's view so that both x values are measured
    // from the same origin.
    EXPECT_LE(input.right(), page->scrollView()->verticalScrollBar()->mapTo(page->view(), QPoint(0, 0)).x());
}

} // namespace
