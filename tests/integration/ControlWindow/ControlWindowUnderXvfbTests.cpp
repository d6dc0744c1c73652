// The control window's title bar, state panel and unlock bar under a private X server, clicked with XTest, against
// the engine stand-in, DevService and a simulated device with two screens whose lock screen is up. Screenshots
// go to VELKOR_SCREENSHOT_DIR when it is set. The device checks unlock passwords and reports its ready update.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/Tools/JsonValue.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/View/StateDetail/ConnectStateView.h"
#include "Module/ControlDevice/View/Unlock/UnlockPasswordInputView.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/ControlDevice/ViewController/ControlDevicePageViews.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/FloatingBall/View/FixedFloatingBallView.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Platform/fake/FakeKeychain.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageButton.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"
#include "tests/integration/SimDeviceFrames.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidgetAction>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdlib>
#include <gmock/gmock.h>

namespace {

// Drives one control window with synthetic pointer input and checks both ends: the widgets on the
// X display, and what the simulated device received or is now capturing. A global environment
// holds the X server and the QApplication for the whole run, while the fixture prepares a
// signed-in service, a locked device waiting in its room, and stored unlock data for each test.
// The tests call open() first, then alternate an action with a waitFor, because clicks, device
// messages and widget updates only progress while the shared test loop and Qt's events are pumped.
// Timed behaviour is moved on with testLoop().advance().
constexpr char kDevice[] = "dev-win-01";
// Saved on the controlling side and also set on the device, so the automatic unlock is accepted.
constexpr char kPassword[] = "s3cret pass";

// gtest runs SetUp once before the first test and TearDown once after the last. When no X server
// comes up, application stays null, and that is what the fixture checks in order to skip.
class DesktopEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        xvfb = std::make_unique<XvfbDisplay>();
        if (!xvfb->isRunning())
            return;
        // Has to be set before the QApplication is constructed, since Qt picks its platform plugin
        // there. The last argument replaces a value inherited from the shell.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        // The application goes before the server: its xcb connection must still have a live peer
        // while Qt shuts down.
        application.reset();
        xvfb.reset();
    }
    static inline std::unique_ptr<XvfbDisplay> xvfb;
    static inline std::unique_ptr<QApplication> application;

private:
    // QApplication keeps referring to argc and argv after its constructor, so they are members
    // that outlive it and not locals of SetUp.
    int argc = 1;
    char name[8] = "velkor";
    char* argv[2] = {name, nullptr};
};
// Registered during static initialisation, before the tests are run. gtest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new DesktopEnvironment);

// Wraps the state in a whole message; the caller takes the sd_state back out for
// changeLockState().
VexoPb_Message lockState(bool locked) {
    VexoPb_Message message;
    auto* state = message.mutable_system_state_change()->mutable_sd_state();
    state->set_is_locked(locked);
    state->set_is_support_auto_logon(true);
    return message;
}

class ControlWindowUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp, but gtest still calls TearDown, which therefore repeats this
        // check.
        if (!DesktopEnvironment::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        signIn();
        setNetworkUp(true);
        // This record and the other shared objects below live as long as the process, so what an
        // earlier test left in them is replaced before the window opens.
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        // A second connection beside Qt's own. Events injected through it come back to Qt from the
        // server, like input from a real pointer.
        x11 = XOpenDisplay(DesktopEnvironment::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);

        // Swapped in before the unlock code is saved below, so whatever goes through the shared
        // keychain from here on lands in the fake.
        Keychain::setShared(keychain);
        UserManager::shared().userID.set(std::string("10001"));
        auto& storage = KeyValueStorageManager::shared();
        storage.quickUnlockGuide.set(true);
        // The switch and the saved code work together: with both present, the session answers its
        // first lock by itself, which the first two tests wait for.
        storage.setAutoUnlockSwitch(true, kDevice);
        QuickUnlockViewModel::saveUnlockCode(kPassword, kDevice);

        SimDeviceOptions options;
        options.deviceId = kDevice;
        // The sizes differ on purpose for the checks: the device's pictureSize() alone tells which
        // screen is captured, 960 × 540 for the first and 800 × 600 for the second.
        options.screens = {SimScreen{1, 960, 540, "Display 1"}, SimScreen{2, 800, 600, "Display 2"}};
        device = SimDevice::create(std::move(options));
        VexoPb_SecureDesktopState locked;
        // The device is locked before it joins, so the session meets a lock screen from the start.
        locked.set_is_locked(true);
        locked.set_is_support_auto_logon(true);
        device->setLockState(locked);
        device->setUnlockPassword(std::string(kPassword));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        // The room must exist before open() connects to it. A failed ASSERT here ends SetUp and
        // skips the test body, while TearDown still runs.
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
        WindowRecordDefaults records;
        // Overwrites the window record an earlier test may have stored for this device.
        records.setData(WindowInitLocation(records).recordKey(kDevice), "");
    }
    // Undoes SetUp and open() from the window outwards: the window closes while its room and
    // device are still there, then these leave, then the shared objects are put back. Each pointer
    // is checked because SetUp can stop at any of its ASSERTs.
    void TearDown() override {
        if (!DesktopEnvironment::application)
            return;
        if (controller) {
            // Closing makes the controller report itself through removeFromControlWindows, which
            // raises removed. A window the test already closed has been counted, so the wait ends
            // at once; a timeout is ignored so that the rest of the cleanup still happens.
            if (controller->window() && controller->window()->isVisible())
                controller->window()->close();
            (void)waitFor([&] { return removed > 0; });
            // If the controller was destroyed during the wait, the QPointer is null and the delete
            // does nothing.
            delete controller.data();
        }
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        if (x11)
            XCloseDisplay(x11);
        Keychain::setShared(nullptr);
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Generous: the X server, the engine stand-in and the device share a busy machine.
    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(
            [&] {
                // Qt's events are handled before the predicate looks, so it sees the widgets as
                // they are after the latest input. On a timeout runUntil returns false, which is
                // why callers wrap the call in ASSERT_TRUE.
                QApplication::processEvents();
                return predicate();
            },
            std::chrono::seconds(30));
    }
    void open() {
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        ConnectDeviceInput input;
        input.roomManager = room;
        input.deviceId = kDevice;
        controller = new ControlDeviceWindowController();
        // Set before the window is shown, so no departure is missed. Only the fixture's current
        // controller counts.
        controller->removeFromControlWindows = [this](ControlDeviceWindowController* leaving) {
            if (leaving == controller.data())
                ++removed;
        };
        controller->setFrameWindow(input);
        controller->showWindow();
        // At the origin the widgets' global positions fall on the display, where the injected
        // pointer can reach them.
        controller->window()->move(0, 0);
        controller->window()->activateWindow();
    }
    // A real click at the widget's centre, through the X server.
    void click(QWidget* widget) {
        // For a 40 × 20 widget whose corner is at (100, 10) this gives (120, 20). The call returns
        // before the widget has handled anything, so callers wait for the effect.
        const QPoint centre = widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
        XTestFakeMotionEvent(x11, -1, centre.x(), centre.y(), CurrentTime);
        // Xlib buffers requests; without the flush the motion could stay in this process while the
        // loop below runs.
        XFlush(x11);
        // Lets Qt handle the pointer's arrival before the button goes down.
        settle(100);
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
    }
    // Spins the loop for a short while so the X server's events arrive.
    static void settle(int milliseconds = 300) {
        // The time limit is the predicate itself. The five seconds given to runUntil cap it, so a
        // longer request would be cut short.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        (void)testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return std::chrono::steady_clock::now() >= until;
            },
            std::chrono::seconds(5));
    }
    // Reads what the window believes, not the device's own state. Before the first report the
    // result is empty, and an empty optional does not equal false, so waiting for remoteLocked()
    // == false needs a real report of an unlocked screen.
    [[nodiscard]] std::optional<bool> remoteLocked() const {
        const auto& state = controller->connectManager()->controlStreamerModel().controlledScreenLockState;
        return state ? std::optional<bool>(state->is_locked()) : std::nullopt;
    }
    // Picks the unlock actions out of everything the device received, in order, and takes the
    // password from the "key" member of their JSON arguments.
    [[nodiscard]] std::vector<std::string> passwordsReceived() const {
        std::vector<std::string> result;
        for (const auto& received : device->received()) {
            if (!received.message || !received.message->has_simple_action() ||
                received.message->simple_action().action() != vexo_pb::SimpleAction::ACTION_TYPE_AUTO_UNLOCK_SYSTEM)
                continue;
            auto parsed = JsonValue::parse(received.message->simple_action().args());
            const auto* key = parsed.ok() ? parsed->member("key") : nullptr;
            // An unreadable entry is kept as a marker: it still counts in the size, and then fails
            // the comparison with the password.
            result.push_back(key && key->string() ? *key->string() : "<bad>");
        }
        return result;
    }
    // A real press, move and release through the X server, in global coordinates.
    void drag(QPoint from, QPoint to) {
        XTestFakeMotionEvent(x11, -1, from.x(), from.y(), CurrentTime);
        XFlush(x11);
        settle(100);
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XFlush(x11);
        settle(100);
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target. For an
            // offset of (-300, 200) the stops are (-75, 50), (-150, 100), (-225, 150) and (-300,
            // 200).
            const QPoint at = from + (to - from) * step / 4;
            XTestFakeMotionEvent(x11, -1, at.x(), at.y(), CurrentTime);
            XFlush(x11);
            // Pausing at each stop lets it arrive as a separate move; sent in one burst, the
            // motions could be merged.
            settle(60);
        }
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
    }
    // Takes a point where click() takes a widget: menu rows are QActions and have no widget of
    // their own to aim at.
    void clickAt(QPoint global) {
        XTestFakeMotionEvent(x11, -1, global.x(), global.y(), CurrentTime);
        XFlush(x11);
        settle(150);
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
    }
    // The whole screen, popups included.
    static void screenScreenshot(const QString& name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        if (!folder)
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name +
                                                             QStringLiteral(".png"));
    }
    void screenshot(const QString& name, QRect area = {}) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        if (!folder || !controller || !controller->window())
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        QWidget* window = controller->window();
        // Renders the widget itself, so windows lying over it don't show. A null area means the
        // whole window.
        window->grab(area.isNull() ? window->rect() : area)
            .save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    Display* x11 = nullptr;
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    RecordedAnalytics analytics;
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    // Becomes null by itself when the controller is destroyed, which TearDown relies on.
    QPointer<ControlDeviceWindowController> controller;
    int removed = 0;
};

TEST_F(ControlWindowUnderXvfbTest, TabsSwitchScreensTheIconTogglesThePanelAndTheBarSendsTheSavedPassword) {
    open();
    auto page = controller->page();
    auto* bar = page->titleBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitFor([&] { return bar->windowTabView()->cells().size() == 2; }));
    // Frames keep being published while the condition is checked, since the first display depends
    // on one arriving.
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] {
        auto* metal = controller->remoteFrameViewController().view()->findChild<MetalView*>();
        return !page->isFirstDisplay && metal && !metal->currentFrame().isNull();
    })));
    // Sized to the picture, the window is placed where the clicks can reach all of it; the tabs' fade-in ends.
    controller->window()->move(0, 0);
    testLoop().advance(WindowTabView::kFadeDuration);
    settle();

    // The first lock of the session sends the saved password with the bar hidden; the right one unlocks.
    ASSERT_TRUE(waitFor([&] { return device->lastUnlockKey() == std::optional<std::string>(kPassword); }));
    ASSERT_TRUE(waitFor([&] { return remoteLocked() == false; }));
    // The bar may not have been created yet; a missing bar counts as hidden.
    EXPECT_TRUE(!page->unlockBarView() || page->unlockBarView()->isHidden());

    // Locked again: the bar shows, and a click on it sends the password once more.
    device->changeLockState(lockState(true).system_state_change().sd_state());
    ASSERT_TRUE(waitFor([&] { return page->unlockBarView() && page->unlockBarView()->isVisible(); }));
    settle();
    screenshot(QStringLiteral("unlock-bar"));
    // Counted after the bar has settled, so the automatic send is already included. With one
    // password received so far, the click must bring the count to two.
    const auto before = passwordsReceived().size();
    click(page->unlockBarView());
    ASSERT_TRUE(waitFor([&] { return passwordsReceived().size() == before + 1; }));
    EXPECT_EQ(passwordsReceived().back(), kPassword);
    ASSERT_TRUE(waitFor([&] { return remoteLocked() == false; }));
    // Checked without another wait: the bar has to be hidden by the time the model reports the
    // unlock.
    EXPECT_TRUE(page->unlockBarView()->isHidden());

    // A click on the second tab shows the device's second screen.
    settle();
    screenshot(QStringLiteral("title-bar"), QRect(0, 0, controller->window()->width(), 40));
    click(bar->windowTabView()->cells()[1]);
    // The proof is taken at the device, which must really change what it captures; the tab's
    // highlight is checked separately.
    ASSERT_TRUE(waitFor([&] { return device->pictureSize() == std::pair<int32_t, int32_t>{800, 600}; }));
    EXPECT_EQ(bar->windowTabView()->cells()[1]->cellState(), WindowTabCellState::highlight);
    click(bar->windowTabView()->cells()[0]);
    ASSERT_TRUE(waitFor([&] { return device->pictureSize() == std::pair<int32_t, int32_t>{960, 540}; }));

    // The signal icon opens the panel and closes it again.
    click(bar->connectStateView());
    ASSERT_TRUE(waitFor([&] { return page->connectStateInfo()->isVisible(); }));
    settle(700);
    screenshot(QStringLiteral("state-panel"));
    click(bar->connectStateView());
    ASSERT_TRUE(waitFor([&] { return page->connectStateInfo()->isHidden(); }));

    // The device has downloaded its own update: the restart toast counts down on the page.
    device->reportError(-8);
    ASSERT_TRUE(waitFor([&] {
        // Looked up anew on each pass, because the toast may not exist until the device's report
        // has arrived.
        auto& toast = page->secondPartViews().topToast;
        return toast && toast->isVisible();
    }));
    settle();
    screenshot(QStringLiteral("restart-toast"));
    page->secondPartViews().topToast->clickCloseButton();

    // The upgrade overlay, as the session shows it while the device updates itself.
    page->showSilentUpgradeLoading(true);
    page->updateSilentUpgradeLoadingCountDownText(14);
    settle();
    screenshot(QStringLiteral("silent-upgrade-overlay"));
    page->showSilentUpgradeLoading(false);
}

TEST_F(ControlWindowUnderXvfbTest, TheBallDragsParksAndOpensTheMenuWhoseFrameLimitReachesTheDevice) {
    open();
    auto page = controller->page();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] {
        auto* metal = controller->remoteFrameViewController().view()->findChild<MetalView*>();
        return !page->isFirstDisplay && metal && !metal->currentFrame().isNull();
    })));
    // Waits out the automatic unlock, so the lock screen plays no part in the steps below.
    ASSERT_TRUE(waitFor([&] { return remoteLocked() == false; }));

    // Full screen shows the ball; a real drag moves it.
    controller->toggleFullScreen();
    auto* ball = page->floatingBall();
    ASSERT_TRUE(waitFor([&] { return ball->isVisible(); }));
    settle();
    const QPoint start = ball->mapToGlobal(ball->rect().center());
    const auto before = ball->origin();
    // Subtracting (300, -200) moves the pointer 300 to the left and 200 down.
    drag(start, start - QPoint(300, -200));
    ASSERT_TRUE(waitFor([&] { return !ball->userIsAction; }));
    EXPECT_LT(ball->origin().x, before.x - 200);
    // The drag went down the screen and y is expected to fall, so the ball's origin counts
    // upwards. Both checks ask for less than the full distance, 200 of 300 and 100 of 200.
    EXPECT_LT(ball->origin().y, before.y - 100);

    // Left alone it parks at the nearest edge, 14 pt still visible.
    testLoop().advance(1.6);
    testLoop().advance(0.5);
    testLoop().advance(0.25);
    ASSERT_NE(ball->currentDirection, FloatingBallFixDirection::normal);
    settle();
    screenScreenshot(QStringLiteral("floating-ball-parked"));

    // A click on the parked ball brings it back and opens the menu beside it.
    ball->restoreFromEdge();
    settle();
    click(ball);
    ASSERT_TRUE(waitFor([&] { return page->isMenuVisible(); }));
    auto& menu = page->floatingBallNSMenu();
    QAction* picture = menu.findMenuItem(FloatingBallMenuAction::transitionSetting, &menu);
    ASSERT_TRUE(picture && picture->menu());
    clickAt(menu.mapToGlobal(menu.actionGeometry(picture).center()));
    ASSERT_TRUE(waitFor([&] { return picture->menu()->isVisible(); }));
    settle();
    screenScreenshot(QStringLiteral("floating-ball-menu"));
    QAction* low = nullptr;
    for (QAction* row : picture->menu()->actions())
        if (auto input = FloatingBallNSMenu::input(row);
            input && input->data->action == FloatingBallMenuAction::frameLimitSetting &&
            *input->data->valueAs<FpsType>() == FpsType::low)
            low = row;
    ASSERT_TRUE(low);
    clickAt(picture->menu()->mapToGlobal(picture->menu()->actionGeometry(low).center()));
    // Searches all messages received so far, since others may arrive before or after this one. The
    // low setting must reach the device as FPS_30.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& received : device->received())
            if (received.message && received.message->has_rpc_request() &&
                received.message->rpc_request().has_capture_setting() &&
                received.message->rpc_request().capture_setting().fps() == vexo_pb::FPS_30)
                return true;
        return false;
    }));
    ASSERT_TRUE(waitFor([&] { return !page->isMenuVisible(); }));

    // In a window the docked ball opens the same menu under itself.
    controller->toggleFullScreen();
    ASSERT_TRUE(waitFor([&] { return ball->isHidden(); }));
    controller->window()->move(0, 0);
    settle();
    auto* docked = page->titleBar()->fixedFloatingBall();
    click(docked);
    ASSERT_TRUE(waitFor([&] { return page->isMenuVisible(); }));
    EXPECT_TRUE(docked->showMenu);
    settle();
    screenScreenshot(QStringLiteral("docked-ball-menu"));
    // Still the reference taken in full screen: the page uses one menu for both balls.
    menu.close();
    ASSERT_TRUE(waitFor([&] { return !page->isMenuVisible(); }));
    // The docked ball's flag has to follow the menu even when the menu is closed from outside the
    // ball.
    EXPECT_FALSE(docked->showMenu);
}

} // namespace

namespace {

TEST_F(ControlWindowUnderXvfbTest, InFullScreenTheStripWithItsButtonsComesDownAtTheTopEdge) {
    open();
    auto page = controller->page();
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return !page->isFirstDisplay; })));
    auto& top = page->controlTitleBarController();
    // Moving the pointer is not enough: the strip reacts when the pointer watch fires, so loop
    // time is advanced by one interval. The first settle lets the motion arrive, the second lets
    // the result show.
    const auto pointerAt = [&](QPoint global) {
        XTestFakeMotionEvent(x11, -1, global.x(), global.y(), CurrentTime);
        XFlush(x11);
        settle(100);
        testLoop().advance(ControlDeviceTopViewController::kPointerWatchInterval);
        settle(100);
    };
    // The window is at the origin, so this point is on its top edge, and only the missing full
    // screen keeps the strip from being revealed.
    pointerAt(QPoint(300, 0));
    EXPECT_FALSE(top.isRevealedAtTopEdge()) << "a window keeps its strip where it is";

    controller->toggleFullScreen();
    ASSERT_TRUE(waitFor([&] { return controller->didEnterFullScreen && top.isSystemWindowButtonsShown(); }));
    EXPECT_FALSE(top.view()->isVisible());
    // Read after full screen was entered, so the window's geometry stands for the screen's.
    const QRect screen = controller->window()->geometry();
    pointerAt(screen.center());
    EXPECT_FALSE(top.view()->isVisible());

    // At the top edge the strip comes down with the window's buttons; below it, it goes.
    pointerAt(QPoint(screen.center().x(), screen.top()));
    ASSERT_TRUE(top.view()->isVisible());
    EXPECT_TRUE(top.standardButtonsView()->isVisible());
    // The strip must be all the way down, its top exactly on the screen's edge.
    EXPECT_EQ(top.view()->mapToGlobal(QPoint(0, 0)).y(), screen.top());
    screenScreenshot(QStringLiteral("full-screen-top-edge"));
    pointerAt(QPoint(screen.center().x(), screen.top() + 20));
    EXPECT_TRUE(top.view()->isVisible()) << "the pointer is still over the strip";
    pointerAt(screen.center());
    EXPECT_FALSE(top.view()->isVisible());

    // Its zoom button leaves full screen, with a real click.
    pointerAt(QPoint(screen.center().x(), screen.top()));
    ASSERT_TRUE(top.view()->isVisible());
    click(top.standardButtonsView()->zoomButton());
    // Waits for the animation as well as the flag, so the checks below see the finished window.
    ASSERT_TRUE(waitFor([&] { return !controller->isFullScreen && !controller->isWindowFullScreenAnimating; }));
    settle();
    // Back in a window, the strip stays visible without the pointer's help, and the buttons it
    // carried in full screen are gone.
    EXPECT_TRUE(top.view()->isVisible());
    EXPECT_FALSE(top.isSystemWindowButtonsShown());
}

} // namespace
