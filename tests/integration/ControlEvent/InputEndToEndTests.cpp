// The input capture end to end: a control window under a private X server, keys and pointer motion injected with
// XTest and a virtual SDL controller, the real conversion, bridge, engine stand-in and a simulated device.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ExternalDevice/GamePad/ExternalDeviceManager.h"
#include "Common/Storage/CustomVideoConfig.h"
#include "Common/Tools/JsonValue.h"
#include "Common/Tools/MyToast.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Input/InputManager.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventPage.h"
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"
#include "Module/ControlEvent/InputActionModel.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Platform/linux/X11InputBackends.h"
#include "Quarn/quarn.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"
#include "tests/integration/VirtualGamepad.h"

#include <QApplication>
#include <QVBoxLayout>
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <atomic>
#include <cstdlib>
#include <gmock/gmock.h>

namespace {

// A device of the demo account.
constexpr char kDevice[] = "dev-win-01";

// The X server and the application live for the whole binary: Qt takes its platform once.
class DesktopEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        // The server has to be up before the application below connects to it. When it does not
        // start, application stays null, and the fixture reads that as the sign to skip.
        xvfb = std::make_unique<XvfbDisplay>();
        if (!xvfb->isRunning())
            return;
        // Set before the QApplication is constructed, since Qt picks its platform plugin there;
        // the 1 overwrites a value inherited from the shell, such as offscreen.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        // The application closes its connection to the display first; with the server gone before
        // it, Qt would lose the connection while still running.
        application.reset();
        xvfb.reset();
    }

    static inline std::unique_ptr<XvfbDisplay> xvfb;
    static inline std::unique_ptr<QApplication> application;

private:
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // members of the environment and not locals of SetUp.
    int argc = 1;
    char name[8] = "velkor";
    char* argv[2] = {name, nullptr};
};
// Registered during static initialisation, before the tests run. GoogleTest owns and deletes the
// environment; the variable exists just to make the call happen.
[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new DesktopEnvironment);

// The session as far as the input capture needs one: the room's texts from the device go to the controllers.
class Session final : public StreamerDelegate, public ControllerConnectRoomDelegate {
public:
    // Whole histories, oldest first. The fixture waits on back(), so a state passed through on the
    // way does not end the wait.
    std::vector<int64_t> roomStates;
    std::vector<int64_t> peerStates;
    void streamerConnectionControllerRoomState(streamer::ConnectionControllerRoomState state, int32_t,
                                               uint64_t) override {
        roomStates.push_back(int64_t(state));
    }
    void streamerConnectionControllerPeerState(streamer::ConnectionPeerConnectionState state, int32_t,
                                               uint64_t) override {
        peerStates.push_back(int64_t(state));
    }
    // The return path of rumble: a text from the device is decoded, and a vibration goes on to the
    // shared device manager, which drives the controller. Texts that do not decode or are of
    // another kind are dropped here.
    void didReceiveText(SentProtoBufMessageChannel, const std::string& text) override {
        auto action = InputActionModel::decode(text);
        if (action && action->kind() == InputActionModel::Kind::gpdVibration)
            ExternalDeviceManager::shared().receiveHaptic(action->first(), action->second(), action->third());
    }
};

// A control page with a session, shown in a plain window.
class Page final : public ControlEventPage {
public:
    explicit Page(QWidget& window) : window_(window) {}
    LocalMouse mouse;
    CustomVideoConfig config;
    MyToast toast;

    LocalMouse& localMouse() override { return mouse; }
    double backingScaleFactor() const override { return window_.devicePixelRatioF(); }
    bool hasView() const override { return true; }
    CustomVideoConfig* customVideoConfig() override { return &config; }
    std::string deviceKey() const override { return kDevice; }
    void updateCursorCaptureConfig() override {}
    // The toast is shown over the test window and kept in a member, so a test can ask whether game
    // mode announced itself.
    void showToast(const std::string& text, double seconds, double offset) override {
        toast.showToast(QString::fromStdString(text), std::nullopt, &window_, true, ToastLevel::noIcon, seconds, offset,
                        false);
    }
    std::optional<ExitGameModeGeometry> exitGameModeGeometry() const override { return std::nullopt; }
    // Input counts as over the view wherever the pointer is, so the tests need not place it first.
    bool pointerOverInputView() const override { return true; }
    void useSystemCursor() override {}
    void setInputViewCursor(const LocalCursor&) override {}
    void stopInputViewMonitor() override {}
    void hideConnectStateInfo() override {}
    void noActionForFloatingBall() override {}
    bool isFullScreenAnimating() const override { return false; }
    void toggleFullScreen() override {}
    void floatingBallHiddenChanged(bool) override {}
    void switchScreen(bool) override {}

private:
    QWidget& window_;
};

// Each test gets a fresh device, room, session and window. Input travels from XTest through the X
// server and Qt to the view, then manager, converter and connection, and is checked in what the
// simulated device recorded.
class InputEndToEndTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        // Checked before the base SetUp, so a skipped test has signed in nowhere and opened
        // nothing. TearDown repeats the check because GoogleTest runs it after a skip too.
        if (!DesktopEnvironment::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        signIn();
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
        // A connection of the test's own for injecting input, apart from the one Qt reads its
        // events from.
        x11 = XOpenDisplay(nullptr);
        ASSERT_NE(x11, nullptr);

        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 160, 90, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        // The order matters from here on: the device's room exists before the controller logs in,
        // and the controller is in the room before it starts to connect. Each step is waited for,
        // as the next one builds on it.
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        auto login = room->loginRoom(false, session);
        ASSERT_TRUE(waitFor([&] { return !login.isPending(); }));
        ASSERT_TRUE(login.value()) << login.error()->domain() << " " << login.error()->code() << " "
                                   << login.error()->description();
        ASSERT_TRUE(waitFor([&] { return !session->roomStates.empty() && session->roomStates.back() == 2; }));
        auto connecting = room->startConnect(session, std::nullopt, std::string("session-input"));
        ASSERT_TRUE(waitFor([&] { return !session->peerStates.empty() && session->peerStates.back() == 5; }));
        // Both ends are checked: the session has reported its state, and the device must count the
        // controller as its one peer before input is sent to it.
        ASSERT_TRUE(waitFor([&] { return device->connectedPeers().size() == 1; }));

        converter.registerDevice();
        // 1280x720 has the 16:9 shape of the device's 160x90 screen.
        converter.setDisplayInfoForSize({1280, 720}, 0, 1.0);
        manager.setInputManager(&converter);
        // Read after the connection is made; this handle is what ties the manager's input to this
        // session.
        manager.setConnectionHandle(room->connectionHandle());
        manager.setContainerViewController(&page);

        window.resize(640, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The window owns the view as its Qt child, so the fixture keeps a plain pointer and does
        // not delete it.
        view = new ControlEventView(&window);
        layout->addWidget(view);
        view->setControlEventManager(&manager);
        view->setContainerViewController(&page);
        window.show();
        window.activateWindow();
        // The X server delivers injected keys to the window with the focus, so a key sent before
        // this point could be lost.
        ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    }
    void TearDown() override {
        if (!DesktopEnvironment::application)
            return;
        // Keys still held are let go first, while the room and the device are there to take the
        // releases.
        manager.releaseAllKey();
        // These back-ends and callbacks are shared by the whole process. They are cleared so that
        // the next test does not start with this one's, whose callbacks hold the handle of a
        // closed connection.
        IOKitForPointManager::setRawPointer(nullptr);
        ControlEventManager::setCursorControl(nullptr);
        ExternalDeviceManager::shared().setGameControllers(nullptr);
        ExternalDeviceManager::shared().connectCallBack = nullptr;
        ExternalDeviceManager::shared().keyButtonCallBack = nullptr;
        // SetUp may have stopped at a failed assertion, so room, device and display are each
        // checked before they are closed.
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        if (x11)
            XCloseDisplay(x11);
        APIIntegrationTest::TearDown();
    }

    // Runs the dispatch loop and the desktop's events until the predicate holds. The controllers are pumped by a
    // timer, so the dispatch clock moves along in steps of a few milliseconds.
    static bool waitFor(const std::function<bool()>& predicate) {
        // Each round handles Qt's events, moves the dispatch clock 4 ms and then asks the
        // predicate, which may therefore run many times. After ten seconds the wait gives up, and
        // callers assert on the result.
        return testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                testLoop().advance(0.004);
                return predicate();
            },
            std::chrono::seconds(10));
    }

    void tap(unsigned keycode, bool down) {
        XTestFakeKeyEvent(x11, keycode, down ? True : False, CurrentTime);
        // Xlib buffers requests; without the flush the key could stay in this process while
        // waitFor polls for its effect.
        XFlush(x11);
    }

    // The device's control-channel texts with this action, heart-beats left out.
    std::vector<JsonValue> received(const std::string& action) const {
        // Built anew from the device's full record on each call, in order of arrival, so counts
        // cover the whole test and not just what came since the last call.
        std::vector<JsonValue> found;
        for (const auto& item : device->received()) {
            if (item.channel != QuarnChannelControl || item.text.empty())
                continue;
            auto parsed = JsonValue::parse(item.text);
            if (parsed && parsed->member("action") && parsed->member("action")->string() &&
                *parsed->member("action")->string() == action)
                found.push_back(*parsed);
        }
        return found;
    }
    static int64_t number(const JsonValue& value, const char* key) {
        const auto* member = value.member(key);
        // A missing or non-integer member gives -1, which matches none of the key codes or indexes
        // the tests expect.
        return member && member->integer() ? *member->integer() : -1;
    }

    Display* x11 = nullptr;
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<Session> session = std::make_shared<Session>();
    // Members are destroyed in reverse order: the page goes before the window it refers to, and
    // the window, with its view, before the manager and converter the view works with.
    InputManager converter;
    ControlEventManager manager;
    QWidget window;
    Page page{window};
    ControlEventView* view = nullptr;
};

// X11 key codes: the kernel's input codes plus 8.
constexpr unsigned kKeyA = 38, kControl = 37, kAlt = 64, kReturn = 36;

TEST_F(InputEndToEndTest, KeysReachTheDeviceConvertedAndFlagged) {
    // Key code 38 is the kernel's 30 for A plus 8.
    tap(kKeyA, true);
    tap(kKeyA, false);
    // The release is sent after the press, so once it has arrived the number of presses can be
    // checked without a further wait.
    ASSERT_TRUE(waitFor([&] { return !received("kbd_release").empty(); }));
    const auto presses = received("kbd_press");
    ASSERT_EQ(presses.size(), 1u);
    // A is 65 on the controlled computer.
    EXPECT_EQ(number(presses[0], "key"), 65);
    // The flag travels as the text "true", not as a JSON boolean, hence the comparison of strings.
    // The assertion guards the dereference below it.
    ASSERT_NE(presses[0].member("interrept"), nullptr);
    EXPECT_EQ(*presses[0].member("interrept")->string(), "true");
    EXPECT_EQ(number(received("kbd_release")[0], "key"), 65);
}

TEST_F(InputEndToEndTest, GameModeSendsRawMotionAsRelativeMoves) {
    // Both back-ends are in place before the shortcut, so game mode finds raw motion and cursor
    // control when it starts.
    IOKitForPointManager::setRawPointer(X11InputBackends::makeRawPointer());
    ControlEventManager::setCursorControl(X11InputBackends::makeCursorControl());
    // Ctrl+Alt+Return, pressed as a person would: modifiers down first, Return tapped inside,
    // modifiers let go in reverse.
    tap(kControl, true);
    tap(kAlt, true);
    tap(kReturn, true);
    tap(kReturn, false);
    tap(kAlt, false);
    tap(kControl, false);
    ASSERT_TRUE(waitFor([&] { return page.mouse.inGameMode() && page.toast.isShowingToast(); }));
    EXPECT_TRUE(page.config.willCursorCapture);
    if (const char* shot = std::getenv("VELKOR_GAME_MODE_SCREENSHOT")) {
        int frames = 0;
        // Lets the toast be drawn before the picture is taken: the predicate first holds on round
        // 101, about 404 ms of the dispatch clock.
        waitFor([&] { return ++frames > 100; });
        window.grab().save(QString::fromUtf8(shot));
    }

    XTestFakeRelativeMotionEvent(x11, 12, -4, CurrentTime);
    XFlush(x11);
    ASSERT_TRUE(waitFor([&] { return !received("mouse_move_relative").empty(); }));
    const auto moves = received("mouse_move_relative");
    int64_t dx = 0, dy = 0;
    // One motion may arrive split over several texts, so the deltas are summed instead of
    // comparing a single text.
    for (const auto& move : moves) {
        dx += number(move, "delta_x");
        dy += number(move, "delta_y");
    }
    // The horizontal value goes first; a vertical one in the same 5 ms may wait for the next movement.
    EXPECT_EQ(dx, 12);
    EXPECT_TRUE(dy == -4 || dy == 0) << dy;
    // The record starts with the test, so this also covers the time before game mode was entered.
    EXPECT_TRUE(received("mouse_move_absolute").empty());

    manager.exitGameMode(false, false, false, std::nullopt);
}

TEST_F(InputEndToEndTest, AVirtualControllerArrivesAsGamepadTextsAndRumblesOnRequest) {
    // What the session's controller model does with the manager's reports.
    auto& devices = ExternalDeviceManager::shared();
    // The callbacks copy the handle and so do not refer to the fixture from the shared manager
    // that holds them.
    const uint64_t handle = room->connectionHandle();
    devices.connectCallBack = [handle](GamePadModel& model) {
        (void)StreamerManager::share().sendControlData(
            GamePadUpdateModel::connectionText(GamePadActionType::connect, model.index), 0, handle);
    };
    devices.keyButtonCallBack = [handle](GamePadModel& model, GamePadButton button, const GamePadInputDataType& data) {
        // The model takes in the change first; what is sent is its whole current input, not the
        // single button.
        model.updateInputData(button, data);
        if (model.currentInputData)
            (void)StreamerManager::share().sendControlData(model.currentInputData->encode(), 0, handle);
    };
    auto controllers = SdlGameControllers::make();
    ASSERT_NE(controllers, nullptr);
    // Set after the callbacks, so that a controller found at once is already reported to the
    // device.
    devices.setGameControllers(controllers);

    // Static so that the rumble lambda needs no capture, atomic in case it is called on another
    // thread. -1 means not called yet, since 0 is a valid strength.
    static std::atomic<int> rumbleLeft{-1}, rumbleRight{-1};
    auto desc = virtualGamepad([](void*, Uint16 low, Uint16 high) {
        rumbleLeft = low;
        rumbleRight = high;
        return 0;
    });
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Opened by the test itself because SDL sets virtual buttons through a joystick handle, not
    // through the device index.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);

    ASSERT_TRUE(waitFor([&] { return !received("gpd_connect").empty(); }));
    EXPECT_EQ(number(received("gpd_connect")[0], "index"), 0);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    ASSERT_TRUE(waitFor([&] {
        // The whole list is searched, as updates sent before the press was read may come first.
        // Equality also requires that no other button is reported as down.
        for (const auto& update : received("gpd_update"))
            if (number(update, "buttons") == 0x1000)
                return true;
        return false;
    }));

    const auto peers = device->connectedPeers();
    ASSERT_EQ(peers.size(), 1u);
    device->sendText(peers[0], QuarnChannelControl,
                     R"({"action":"gpd_vibration","index":0,"left_motor":200.7,"right_motor":0})");
    ASSERT_TRUE(waitFor([&] { return rumbleLeft.load() >= 0; }));
    // The fraction is dropped and the motor's byte spread over SDL's 16 bits: 200.7 becomes 200,
    // and 200 * 257 = 51400. The factor takes 255 to exactly 65535.
    EXPECT_EQ(rumbleLeft.load(), 200 * 257);
    EXPECT_EQ(rumbleRight.load(), 0);

    // The handle is closed before the device behind it is detached, and the index stays valid up
    // to that call.
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
}

} // namespace
