// A control window opened the way the program opens one (ControlDeviceProgramWiring), on a private X server against
// DevService and a simulated device: the session's room login after the engine logged the room out, the window's
// focus when the device's picture quality changes, and the keyboard grab of the tap road across focus changes.
#include "AppDelegate/ProgramServicesInput.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/BaseResponse.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Platform/KeyboardTap.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"

#include <QGuiApplication>
#include <X11/keysym.h>
#include <string>
#include <vector>

namespace {

class SessionFocusAndLogin : public TabbedHomeUnderXvfbFixture {
protected:
    void TearDown() override {
        if (otherProgram_ && x11) {
            XDestroyWindow(x11, otherProgram_);
            XSync(x11, False);
        }
        TabbedHomeUnderXvfbFixture::TearDown();
    }

    [[nodiscard]] size_t keyPresses() const {
        size_t count = 0;
        for (const auto& received : device->received())
            if (received.channel == QuarnChannelControl && received.text.find("\"kbd_press\"") != std::string::npos)
                ++count;
        return count;
    }
    void makeKey(ControlDeviceWindowController* window) {
        window->window()->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    }

    // A window of another X client, the way another program's window is one, given the input focus.
    void focusAnotherProgram() {
        otherProgram_ = XCreateSimpleWindow(x11, DefaultRootWindow(x11), 900, 600, 200, 100, 0, 0, 0);
        XMapRaised(x11, otherProgram_);
        XSync(x11, False);
        ASSERT_TRUE(waitFor([&] {
            XWindowAttributes attributes;
            return XGetWindowAttributes(x11, otherProgram_, &attributes) && attributes.map_state == IsViewable;
        }));
        XSetInputFocus(x11, otherProgram_, RevertToParent, CurrentTime);
        XSync(x11, False);
        ASSERT_TRUE(waitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
    }
    [[nodiscard]] ::Window focusedWindow() const {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(x11, &focus, &revert);
        return focus;
    }

    ::Window otherProgram_ = 0;
};

// The first room answer names a token the signalling server refuses, so the engine logs the room out and the
// session reconnects at once. The reconnect's own login carries the session: no retry is needed (the clock that
// would run one stands still here), the window has the room's handle, and the first key reaches the device.
TEST_F(SessionFocusAndLogin, AfterTheRoomIsLoggedOutTheReconnectsFirstLoginCarriesTheKeys) {
    // A room left from an earlier window would still be logged in; the session starts from none, as after sign-in.
    ControllerRoomManager::shared().signOut();
    const std::string broker = DevServiceSignaling::address("");
    DevServiceFault refused;
    refused.kind = DevServiceFault::Kind::reply;
    refused.path = std::string("/api/v1/room/join/by_device/") + kHomeDevice;
    refused.body = R"({"code":0,"msg":"ok","data":{"signaling_server":")" + broker +
                   R"(","token":"not-a-room-token","signaling_list":[")" + broker +
                   R"("],"ws_connect_timeout_ms":5000,"streamer_retry_delta_ms":2000}})";
    refused.times = 1;
    sharedDevService().hook().addFault(refused);
    const auto joins = [] {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path.find("/room/join") != std::string::npos ? 1 : 0;
        return count;
    };
    const size_t joinsBefore = joins();

    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(joins() - joinsBefore, 2u) << "the refused answer and the reconnect's one join";
    auto room = ControllerRoomManager::shared().room(kHomeDevice);
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(waitFor(
        [&] {
            return window->connectManager()->connectionHandle() != 0 &&
                   window->connectManager()->connectionHandle() == room->connectionHandle();
        },
        10));

    makeKey(window);
    key(XK_a);
    EXPECT_TRUE(waitFor([&] { return keyPresses() > 0; }, 10));
}

// The pointer passes over the picture on its way to another program's window in front: the device is told only of
// the moves made while the program is the one the user works in.
TEST_F(SessionFocusAndLogin, PointerMovesReachTheDeviceOnlyWhileTheProgramIsActive) {
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    makeKey(window);
    QWidget* input = window->page()->controlEventView();
    ASSERT_NE(input, nullptr);
    const auto moves = [&] {
        size_t count = 0;
        for (const auto& received : device->received())
            if (received.channel == QuarnChannelControl &&
                received.text.find("\"mouse_move_absolute\"") != std::string::npos)
                ++count;
        return count;
    };
    const QPoint centre = input->rect().center();
    moveTo(input, centre - QPoint(20, 0));
    moveTo(input, centre);
    ASSERT_TRUE(waitFor([&] { return moves() > 0; }, 10));

    focusAnotherProgram();
    XvfbApplication::settle(300);
    const size_t before = moves();
    for (int step = 1; step <= 5; ++step)
        moveTo(input, centre + QPoint(10 * step, 5 * step));
    XvfbApplication::settle(500);
    EXPECT_EQ(moves(), before);
}

// The device's automatic quality changes while the user types in another program or in another of the program's
// windows: the menu's title follows, and the focus stays where the user put it.
TEST_F(SessionFocusAndLogin, AQualityChangeLeavesTheFocusWhereTheUserPutIt) {
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    makeKey(window);
    auto& menu = window->page()->floatingBallNSMenu().viewModel();
    const int quality = menu.qualitySettingAutoTitle == ControlStreamerModel::qualityMenuTitle(vexo_pb::VideoQuality_HD)
                            ? vexo_pb::VideoQuality_Bluray
                            : vexo_pb::VideoQuality_HD;
    const std::string title = ControlStreamerModel::qualityMenuTitle(quality);

    focusAnotherProgram();
    ASSERT_FALSE(window->window()->isActiveWindow());
    // The pointer passes over the picture: the window is told the time of a later event than the focus change, so
    // a request for the focus would be granted.
    moveTo(window->page()->controlEventView(), window->page()->controlEventView()->rect().center());

    VexoPb_ReportQosStats stats;
    stats.set_video_quality(vexo_pb::VideoQuality(quality));
    device->reportQualityStats(stats);
    ASSERT_TRUE(waitFor([&] { return menu.qualitySettingAutoTitle == title; }));
    XvfbApplication::settle(500);
    EXPECT_FALSE(window->window()->isActiveWindow());
    EXPECT_EQ(focusedWindow(), otherProgram_);

    // Within the program as well: the home window is key and stays key, and what is typed goes to it, not to the
    // device.
    showTabbedHome();
    QWidget* home = controller->window();
    home->activateWindow();
    ASSERT_TRUE(waitFor([&] { return home->isActiveWindow(); }));
    const size_t pressesBefore = keyPresses();
    const std::string next = ControlStreamerModel::qualityMenuTitle(
        quality == vexo_pb::VideoQuality_HD ? vexo_pb::VideoQuality_Bluray : vexo_pb::VideoQuality_HD);
    stats.set_video_quality(quality == vexo_pb::VideoQuality_HD ? vexo_pb::VideoQuality_Bluray
                                                                : vexo_pb::VideoQuality_HD);
    device->reportQualityStats(stats);
    ASSERT_TRUE(waitFor([&] { return menu.qualitySettingAutoTitle == next; }));
    XvfbApplication::settle(500);
    EXPECT_TRUE(home->isActiveWindow());
    EXPECT_FALSE(window->window()->isActiveWindow());
    key(XK_a);
    XvfbApplication::settle(300);
    EXPECT_EQ(keyPresses(), pressesBefore);
    EXPECT_EQ(QApplication::activeWindow(), home);
}

// The program's input back-ends with the device's "send the desktop's shortcuts" setting on: keys go the tap road.
class TapRoadFocus : public SessionFocusAndLogin {
protected:
    void SetUp() override {
        SessionFocusAndLogin::SetUp();
        if (!XvfbApplication::application || HasFatalFailure())
            return;
        ProgramServicesInput::installDesktopBackends();
        auto& setting = KeyValueStorageManager::shared().triggerLocalShortcut;
        savedSetting_ = setting.get();
        setting.modify([](auto& perDevice) { perDevice[kHomeDevice] = false; });
    }
    void TearDown() override {
        if (savedSetting_)
            KeyValueStorageManager::shared().triggerLocalShortcut.set(*savedSetting_);
        SessionFocusAndLogin::TearDown();
        ControlEventManager::setKeyboardTap(nullptr);
        ControlEventManager::setCursorControl(nullptr);
        IOKitForPointManager::setRawPointer(nullptr);
    }

    std::optional<KeyValueStorageManager::PerDevice<bool>> savedSetting_;
};

TEST_F(TapRoadFocus, KeysReachTheDeviceAfterTheWindowLosesAndRegainsTheFocus) {
    auto deviceModel = std::make_shared<DeviceModel>();
    deviceModel->deviceID = kHomeDevice;
    ControlDeviceProgramWiring::openControlWindow(delegate, deviceModel);
    ASSERT_TRUE(waitFor([&] { return session() != nullptr; }));
    auto* window = session();
    // Key before the first picture, so the tap the first picture starts grabs this window's keys.
    makeKey(window);
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] {
        auto* tap = ControlEventManager::keyboardTap();
        return firstFrameShown(window) && tap && tap->isEnabled() &&
               window->controlEventManager().connectionHandle() != 0;
    })));
    ASSERT_FALSE(window->controlEventManager().isTriggerLocalCombineKey());
    key(XK_a);
    ASSERT_TRUE(waitFor([&] { return keyPresses() == 1; }));

    // Another window takes the focus, which ends the grab, and gives it back.
    QWidget other;
    other.resize(200, 100);
    other.move(700, 500);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return other.isActiveWindow(); }));
    makeKey(window);
    XvfbApplication::settle(200);

    key(XK_b);
    EXPECT_TRUE(waitFor([&] { return keyPresses() == 2; }, 10));
    auto* tap = ControlEventManager::keyboardTap();
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->isEnabled());
}

// Two sessions on the tap road: the user goes from one window into the other and types. The second window's
// activation reaches it before the toolkit's focus signal, which the first window's grab listens to; the grab must
// end up with the second window, whatever that order.
TEST_F(TapRoadFocus, KeysFollowTheUserFromOneSessionIntoTheOther) {
    constexpr char kLaptop[] = "dev-win-02";
    // The demo lists the laptop as controlled from another computer; that session is ended first.
    (void)expectValue<BaseResponse>(API::disconnectAll(kLaptop));
    KeyValueStorageManager::shared().triggerLocalShortcut.modify([&](auto& perDevice) { perDevice[kLaptop] = false; });
    WindowRecordDefaults records;
    records.setData(WindowInitLocation(records).recordKey(kLaptop), "");
    SimDeviceOptions options;
    options.deviceId = kLaptop;
    options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
    auto laptop = SimDevice::create(std::move(options));
    ASSERT_TRUE(laptop->join(DevServiceSignaling::deviceToken(kLaptop), {DevServiceSignaling::address("")}));
    ASSERT_TRUE(waitFor([&] { return laptop->roomState() == ConnectionControlledRoomCreated; }));
    struct Leave {
        std::shared_ptr<SimDevice> device;
        ~Leave() { device->leave(); }
    } leave{laptop};

    const auto open = [&](const char* id, SimDevice& sim) -> ControlDeviceWindowController* {
        auto model = std::make_shared<DeviceModel>();
        model->deviceID = id;
        ControlDeviceProgramWiring::openControlWindow(delegate, model);
        ControlDeviceWindowController* found = nullptr;
        EXPECT_TRUE(waitFor([&] {
            for (const auto& entry : delegate->controlWindowController)
                if (auto* shellEntry = dynamic_cast<ControlDeviceShellWindowController*>(entry.get()))
                    if (shellEntry->deviceId() == std::optional<std::string>(id))
                        found = shellEntry->controller();
            return found != nullptr;
        }));
        if (!found)
            return nullptr;
        makeKey(found);
        EXPECT_TRUE(waitWithTimers(sendingFramesUntil(
            sim, [&] { return firstFrameShown(found) && found->controlEventManager().connectionHandle() != 0; })));
        auto* tap = ControlEventManager::keyboardTap();
        EXPECT_TRUE(tap && tap->isEnabled());
        return found;
    };
    auto* studio = open(kHomeDevice, *device);
    ASSERT_NE(studio, nullptr);
    auto* other = open(kLaptop, *laptop);
    ASSERT_NE(other, nullptr);
    studio->window()->setGeometry(0, 0, 700, 500);
    other->window()->setGeometry(720, 0, 700, 500);
    XvfbApplication::settle(300);
    const auto pressesAt = [](const SimDevice& sim) {
        size_t count = 0;
        for (const auto& received : sim.received())
            if (received.channel == QuarnChannelControl && received.text.find("\"kbd_press\"") != std::string::npos)
                ++count;
        return count;
    };

    // Into each window in turn: a click on its picture, which activates it as the desktop would.
    for (auto* into : {studio, other, studio, other}) {
        SCOPED_TRACE(into == studio ? "into the studio PC" : "into the laptop");
        click(into->page()->controlEventView());
        into->window()->activateWindow();
        ASSERT_TRUE(waitFor([&] { return into->window()->isActiveWindow(); }));
        XvfbApplication::settle(200);
        const size_t studioBefore = pressesAt(*device);
        const size_t laptopBefore = pressesAt(*laptop);
        key(XK_a);
        SimDevice& wanted = into == studio ? *device : *laptop;
        const size_t wantedBefore = into == studio ? studioBefore : laptopBefore;
        EXPECT_TRUE(waitFor([&] { return pressesAt(wanted) == wantedBefore + 1; }, 10));
        XvfbApplication::settle(200);
        EXPECT_EQ(pressesAt(*device) + pressesAt(*laptop), studioBefore + laptopBefore + 1);
    }
}

// A tiling window manager's own full-screen key, Alt+F (Alt as its modifier): the window gets Alt's press, then the
// manager's grab of the combination takes F, and Alt let go first goes to the manager too. The device has Alt
// pressed; the window's next event, which shows Alt no longer held, releases it there before anything else.
TEST_F(SessionFocusAndLogin, AModifierTheWindowManagerTookIsReleasedOnTheDevice) {
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    makeKey(window);
    Display* manager = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
    ASSERT_NE(manager, nullptr);
    const KeyCode alt = XKeysymToKeycode(x11, XK_Alt_L);
    const KeyCode f = XKeysymToKeycode(x11, XK_f);
    XGrabKey(manager, f, Mod1Mask, DefaultRootWindow(manager), False, GrabModeAsync, GrabModeAsync);
    XSync(manager, False);
    const auto sentActions = [&] {
        std::vector<std::string> actions;
        for (const auto& received : device->received())
            if (received.channel == QuarnChannelControl && (received.text.find("\"kbd_press\"") != std::string::npos ||
                                                            received.text.find("\"kbd_release\"") != std::string::npos))
                actions.push_back(received.text);
        return actions;
    };
    const size_t before = sentActions().size();

    XTestFakeKeyEvent(x11, alt, True, CurrentTime);
    XFlush(x11);
    ASSERT_TRUE(waitFor([&] { return sentActions().size() > before; }, 10)) << "Alt never reached the device";
    ASSERT_NE(sentActions().back().find("\"kbd_press\""), std::string::npos);
    XTestFakeKeyEvent(x11, f, True, CurrentTime);
    XTestFakeKeyEvent(x11, alt, False, CurrentTime);
    XTestFakeKeyEvent(x11, f, False, CurrentTime);
    XFlush(x11);
    XvfbApplication::settle(300);
    XUngrabKey(manager, f, Mod1Mask, DefaultRootWindow(manager));
    XCloseDisplay(manager);

    key(XK_a);
    ASSERT_TRUE(waitFor([&] { return sentActions().size() >= before + 4; }, 10));
    const auto actions = sentActions();
    // Alt's press, its release, then the letter's press and release: the letter goes without Alt.
    EXPECT_NE(actions[before + 1].find("\"kbd_release\""), std::string::npos) << actions[before + 1];
    EXPECT_NE(actions[before + 2].find("\"kbd_press\""), std::string::npos) << actions[before + 2];
}

// The same binding taken with no key after it: the pointer moves next. The device never sees a move with Alt held
// that the keyboard let go; the release goes out as soon as the grab ends, before any move.
TEST_F(SessionFocusAndLogin, AModifierTheWindowManagerTookIsReleasedBeforeThePointerMoves) {
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    makeKey(window);
    moveTo(window->window(), QPoint(window->window()->width() / 2, window->window()->height() / 2));
    Display* manager = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
    ASSERT_NE(manager, nullptr);
    const KeyCode alt = XKeysymToKeycode(x11, XK_Alt_L);
    const KeyCode f = XKeysymToKeycode(x11, XK_f);
    XGrabKey(manager, f, Mod1Mask, DefaultRootWindow(manager), False, GrabModeAsync, GrabModeAsync);
    XSync(manager, False);
    // Key presses and releases, and moves, in the order the device got them.
    const auto sent = [&] {
        std::vector<std::string> kinds;
        for (const auto& received : device->received()) {
            if (received.channel != QuarnChannelControl)
                continue;
            for (const char* kind : {"kbd_press", "kbd_release", "mouse_move"})
                if (received.text.find(std::string("\"") + kind) != std::string::npos)
                    kinds.emplace_back(kind);
        }
        return kinds;
    };
    XTestFakeKeyEvent(x11, alt, True, CurrentTime);
    XFlush(x11);
    ASSERT_TRUE(waitFor(
        [&] {
            const auto now = sent();
            return std::find(now.begin(), now.end(), "kbd_press") != now.end();
        },
        10))
        << "Alt never reached the device";
    const size_t before = sent().size();
    XTestFakeKeyEvent(x11, f, True, CurrentTime);
    XTestFakeKeyEvent(x11, alt, False, CurrentTime);
    XTestFakeKeyEvent(x11, f, False, CurrentTime);
    XFlush(x11);
    XvfbApplication::settle(300);
    XUngrabKey(manager, f, Mod1Mask, DefaultRootWindow(manager));
    XCloseDisplay(manager);

    for (int step = 0; step < 5; ++step) {
        XTestFakeRelativeMotionEvent(x11, 4, 3, CurrentTime);
        XFlush(x11);
        XvfbApplication::settle(20);
    }
    ASSERT_TRUE(waitFor(
        [&] {
            const auto now = sent();
            return std::find(now.begin() + long(before), now.end(), "mouse_move") != now.end();
        },
        10))
        << "no move reached the device";
    const auto all = sent();
    const std::vector<std::string> after(all.begin() + long(before), all.end());
    const auto firstMove = std::find(after.begin(), after.end(), "mouse_move");
    EXPECT_NE(std::find(after.begin(), firstMove, "kbd_release"), firstMove)
        << "a move went out with Alt held: " << testing::PrintToString(after);
}

} // namespace
