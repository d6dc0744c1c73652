// A control window opened the way the program opens one (ControlDeviceProgramWiring), on a private X server
// against DevService and a simulated device: what the device sends reaches the window's keyboard, cursor, game mode
// and panels, and the desktop capture passes between the window and the device's file transfer.
#include "AppDelegate/FileTransferProgramWiring.h"
#include "Common/Common/DeviceInfo.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Common/UI/ToastUI.h"
#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Module/ControlDevice/View/NetDetail/NetDetailView.h"
#include "Module/ControlDevice/View/RecordTipView/RecordTipView.h"
#include "Module/ControlDevice/View/RecordTipView/RecordTipViewCloseButton.h"
#include "Module/ControlDevice/View/RemoteCursorShape.h"
#include "Module/ControlDevice/View/StateDetail/ConnectStateView.h"
#include "Module/ControlDevice/View/Unlock/UnlockGuideView.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Module/HomeDevice/ViewModel/HomeDeviceViewModel.h"
#include "Module/NowDevice/ViewModel/NowDeviceViewModel.h"
#include "Platform/NotificationCenter.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageButton.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"

#include <QLabel>
#include <X11/keysym.h>

namespace {

class SessionWiringUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    // Opened as the home device page opens it, and made the key window.
    ControlDeviceWindowController* openStudioPC() {
        auto* window = openControlWindowTo(kHomeDevice);
        if (!window)
            return nullptr;
        window->window()->activateWindow();
        EXPECT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
        return window;
    }

    // What the device got on its control channel whose text names the action.
    [[nodiscard]] size_t actions(const std::string& action) const {
        size_t count = 0;
        for (const auto& received : device->received()) {
            if (received.channel == QuarnChannelControl &&
                received.text.find("\"" + action + "\"") != std::string::npos)
                ++count;
        }
        return count;
    }
    [[nodiscard]] std::vector<int> simpleActions() const {
        std::vector<int> seen;
        for (const auto& received : device->received()) {
            // The echo handshake is of the channel, not of the session.
            if (received.channel == QuarnChannelControl && received.message && received.message->has_simple_action() &&
                received.message->simple_action().action() != vexo_pb::SimpleAction::ACTION_TYPE_ECHO_REQUEST)
                seen.push_back(int(received.message->simple_action().action()));
        }
        return seen;
    }
    // The device's file-transfer window, opened as the home device page opens it once the device is selected.
    void openFileTransfer() {
        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = kHomeDevice;
        auto& rooms = ControllerRoomManager::shared();
        rooms.currentSelectDeviceId = kHomeDevice;
        rooms.switchTo(kHomeDevice);
        FileTransferProgramWiring::connect(delegate);
        auto* files = FileTransferProgramWiring::openFileTransferWindow(
            delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
        ASSERT_NE(files, nullptr);
    }
    void gameModeKeys() {
        const KeyCode control = XKeysymToKeycode(x11, XK_Control_L);
        const KeyCode option = XKeysymToKeycode(x11, XK_Alt_L);
        const KeyCode enter = XKeysymToKeycode(x11, XK_Return);
        for (KeyCode code : {control, option, enter})
            XTestFakeKeyEvent(x11, code, True, CurrentTime);
        for (KeyCode code : {enter, option, control})
            XTestFakeKeyEvent(x11, code, False, CurrentTime);
        XFlush(x11);
    }
    // Capture settings sent to the device that ask it to capture the cursor (true) or to let it go (false).
    [[nodiscard]] size_t cursorCaptures(bool captured) const {
        size_t count = 0;
        for (const auto& received : device->received()) {
            if (received.message && received.message->has_rpc_request() &&
                received.message->rpc_request().has_capture_setting() &&
                received.message->rpc_request().capture_setting().cursor_capture() == captured)
                ++count;
        }
        return count;
    }
    void pointerOverPicture(ControlDeviceWindowController* window) {
        QWidget* input = window->page()->controlEventView();
        ASSERT_NE(input, nullptr);
        moveTo(input, input->rect().center());
        ASSERT_TRUE(waitFor([&] { return window->page()->pointerOverInputView(); }));
    }
};

// Closes the file-transfer windows before the fixture's own tear-down, which knows only control windows.
struct CloseFileWindows {
    std::shared_ptr<AppDelegate> delegate;
    ~CloseFileWindows() {
        const auto open = delegate->fileWindowController;
        for (const auto& window : open)
            if (window)
                window->close();
        (void)XvfbApplication::waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
    }
};

// The service lists the studio PC offline while this lives, and online again after, whatever the test's outcome.
class StudioPCListedOffline final {
public:
    StudioPCListedOffline() { EXPECT_TRUE(sharedDevService().hook().setDeviceStatus(kHomeDevice, "DISCONNECTED")); }
    ~StudioPCListedOffline() { (void)sharedDevService().hook().setDeviceStatus(kHomeDevice, "CONNECTED"); }
    StudioPCListedOffline(const StudioPCListedOffline&) = delete;
    StudioPCListedOffline& operator=(const StudioPCListedOffline&) = delete;
};

// The device restarts: it leaves its room, the service lists it offline meanwhile, and it comes back a second later.
// The window rides this out with its own reconnection (the room's login retries wait on the program's timers, so
// the clock runs here), and keys typed afterwards reach the device again.
TEST_F(SessionWiringUnderXvfb, AfterTheDeviceDropsTheSessionKeysReachItAgain) {
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    key(XK_a);
    ASSERT_TRUE(waitFor([&] { return actions("kbd_press") > 0; }));

    auto* broker = DevServiceSignaling::broker();
    ASSERT_NE(broker, nullptr);
    const uint64_t before = window->connectManager()->connectionHandle();
    {
        const StudioPCListedOffline offline;
        device->restartForUpgrade(1);
        ASSERT_TRUE(waitFor([&] { return broker->members(kHomeDevice).controlled == 0; }));
        ASSERT_TRUE(waitWithTimers([&] { return broker->members(kHomeDevice).controlled == 1; }));
    }
    ASSERT_TRUE(waitWithTimers(sendingFramesUntil(*device, [&] {
        auto manager = window->connectManager();
        return manager && manager->connectionHandle() != 0 && manager->connectionHandle() != before &&
               !manager->controlStreamerModel().isReconnecting && !device->connectedPeers().empty();
    })));
    EXPECT_EQ(session(), window);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));

    const size_t pressed = actions("kbd_press");
    key(XK_b);
    EXPECT_TRUE(waitFor([&] { return actions("kbd_press") > pressed; }));
}

TEST_F(SessionWiringUnderXvfb, TheDevicesCursorShowsOverThePictureAndHidingItSwitchesGameMode) {
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    pointerOverPicture(window);
    auto* input = window->page()->controlEventView();

    VexoPb_CursorShape pin;
    pin.set_cursor_type(int32_t(CursorType::pin));
    device->sendCursorShape(pin);
    const QCursor expected = localCursor(CursorType::pin);
    ASSERT_TRUE(waitFor([&] {
        return input->cursor().shape() == Qt::BitmapCursor &&
               input->cursor().pixmap().size() == expected.pixmap().size();
    }));
    EXPECT_EQ(input->cursor().hotSpot(), expected.hotSpot());

    VexoPb_CursorShape hidden;
    hidden.set_cursor_type(-1);
    device->sendCursorShape(hidden);
    EXPECT_TRUE(waitFor([&] { return window->page()->localMouse().inGameMode(); }));

    VexoPb_CursorShape arrow;
    arrow.set_cursor_type(int32_t(CursorType::normal));
    device->sendCursorShape(arrow);
    EXPECT_TRUE(waitFor([&] { return !window->page()->localMouse().inGameMode(); }));
}

TEST_F(SessionWiringUnderXvfb, AQualityReportPutsTheQualityLineIntoTheNetworkDetail) {
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    VexoPb_ReportQosStats stats;
    stats.set_video_quality(vexo_pb::VideoQuality_HD);
    device->reportQualityStats(stats);
    // The picture-quality line of the automatic quality.
    const QString line = QString::fromStdString(LocalizedTable::text("Control.Net.Info.Quality.auto"));
    const auto shown = [&] {
        auto page = window->page();
        if (!page)
            return false;
        // The view has no meta-object of its own: found by its class.
        for (auto* child : page->view()->findChildren<QWidget*>()) {
            auto* detail = dynamic_cast<NetDetailView*>(child);
            if (detail && detail->desLabel()->text().contains(line))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitFor(shown)) << [&] {
        std::string texts;
        for (auto* child : window->page()->view()->findChildren<QWidget*>())
            if (auto* detail = dynamic_cast<NetDetailView*>(child))
                texts += detail->desLabel()->text().toStdString() + " | ";
        return texts + std::to_string(window->connectManager()->controlStateInfoModel.detailInfo.size());
    }();
}

TEST_F(SessionWiringUnderXvfb, TheControlWindowTakesTheCaptureFromTheFileTransferAndGivesItBack) {
    openFileTransfer();
    CloseFileWindows closeFileWindows{delegate};
    // The control window opens once the device sees the file transfer, whose connection may still be on its way
    // here: the session shares that connection either way.
    ASSERT_TRUE(waitFor([&] { return device->connectedPeers().size() == 1; }));
    const uint32_t filePeer = device->connectedPeers().front();
    ASSERT_EQ(delegate->fileWindowController.size(), 1u);
    ASSERT_TRUE(delegate->fileWindowController.front()->isConnecting());

    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    const int capture = vexo_pb::SimpleAction::ACTION_TYPE_CAPTURE_DESKTOP;
    const int acquire = vexo_pb::SimpleAction::ACTION_TYPE_ACQUIRE_SYSTEM_INFO;
    const int quit = vexo_pb::SimpleAction::ACTION_TYPE_QUIT_CAPTURE;
    ASSERT_TRUE(waitFor([&] { return simpleActions().size() >= 2; }));
    EXPECT_THAT(simpleActions(), testing::ElementsAre(capture, acquire));

    int refreshes = 0;
    const auto observer = NotificationCenter::defaultCenter().observe(
        NotificationName::refreshHomeData, nullptr, nullptr, [&](const Notification&) { ++refreshes; });
    window->window()->close();
    ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }));
    device->sync();
    EXPECT_TRUE(waitFor([&] { return simpleActions().size() >= 3; }));
    EXPECT_THAT(simpleActions(), testing::ElementsAre(capture, acquire, quit));
    XvfbApplication::settle(200);
    EXPECT_EQ(refreshes, 1);
    // The file transfer keeps the connection the two shared.
    EXPECT_TRUE(delegate->fileWindowController.front()->isConnecting());
    EXPECT_THAT(device->connectedPeers(), testing::Contains(filePeer));
}

// The user leaves game mode with Control+Option+Return while the device's cursor stays hidden; acknowledging a
// record tip afterwards must not let the next move over the picture bring game mode back.
TEST_F(SessionWiringUnderXvfb, ClosingARecordTipAfterLeavingGameModeByKeysLeavesGameModeOff) {
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    pointerOverPicture(window);
    auto page = window->page();
    // The device hides its cursor, which puts the session in game mode; the user leaves it with the keys.
    VexoPb_CursorShape hidden;
    hidden.set_cursor_type(-1);
    device->sendCursorShape(hidden);
    ASSERT_TRUE(waitFor([&] { return page->localMouse().inGameMode(); }));
    gameModeKeys();
    ASSERT_TRUE(waitFor([&] { return !page->localMouse().inGameMode(); }));

    page->showRecordTip("control_record_tip_network", "The network is slow");
    auto* tip = dynamic_cast<RecordTipView*>(page->recordTipView());
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(waitFor([&] { return tip->isVisible(); }));
    QWidget* close = tip->closeButton();
    moveTo(close, close->rect().center());
    click(close);
    // The button acts a moment after the press, on the program's timers.
    ASSERT_TRUE(waitWithTimers([&] { return !tip->isVisible(); }));

    QWidget* input = page->controlEventView();
    moveTo(input, input->rect().center());
    moveTo(input, input->rect().center() + QPoint(40, 30));
    XvfbApplication::settle(300);
    EXPECT_FALSE(page->localMouse().inGameMode());
}

} // namespace

namespace {

// The file transfer holds the device's connection; a session window opened then joins it and must still learn the
// device's screens: a tab on the strip and the screen's name and size for the state panel's Display row.
TEST_F(SessionWiringUnderXvfb, ASessionOnTheFileTransfersConnectionShowsItsScreenTab) {
    openFileTransfer();
    CloseFileWindows closeFileWindows{delegate};
    ASSERT_TRUE(waitFor([&] { return device->connectedPeers().size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return delegate->fileWindowController.front()->isConnecting(); }));
    // The file transfer's handshake is done, and with it the list the device sends after its first echo.
    const auto echoes = [&] {
        size_t count = 0;
        for (const auto& received : device->received())
            if (received.message && received.message->has_simple_action() &&
                received.message->simple_action().action() == vexo_pb::SimpleAction::ACTION_TYPE_ECHO_REQUEST)
                ++count;
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return echoes() >= 1; }));
    XvfbApplication::settle(500);

    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(device->connectedPeers().size(), 1u);
    EXPECT_TRUE(waitFor([&] { return window->page()->titleBar()->windowTabView()->cells().size() == 1; }));
    const auto& screen = *window->connectManager()->currentScreenInfo;
    EXPECT_THAT(screen.displayName, testing::HasSubstr("Display 1"));
    EXPECT_EQ(screen.width, 1280);
    EXPECT_EQ(screen.height, 720);
    screenshot(window->window(), "session-on-file-transfer-connection.png");
}

// A transfer window alone makes this computer the device's participant with the file-transfer join type (3, the
// stand's choice: the service's lists name 1 control and 2 assistance); its window closing removes it.
TEST_F(SessionWiringUnderXvfb, AFileTransferWindowAloneIsTheDevicesParticipantWithItsOwnJoinType) {
    const auto participants = [] { return sharedDevService().hook().account().device(kHomeDevice)->participants; };
    ASSERT_TRUE(participants().empty());
    openFileTransfer();
    {
        CloseFileWindows closeFileWindows{delegate};
        ASSERT_TRUE(waitFor([&] { return participants().size() == 1; }));
        EXPECT_EQ(participants().front().userJoinType, 3);
        EXPECT_EQ(participants().front().deviceId, DeviceInfo::deviceID().value_or(""));
    }
    EXPECT_TRUE(waitFor([&] { return participants().empty(); }));
}

// Disconnect All on the device page ends this program's own session too: the session leaves the room, says so,
// and its window closes; nothing is left of the session on the service.
TEST_F(SessionWiringUnderXvfb, DisconnectAllEndsThisProgramsOwnSessionAndItsWindowSaysSoAndCloses) {
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    const auto participants = [] { return sharedDevService().hook().account().device(kHomeDevice)->participants; };
    ASSERT_TRUE(waitFor([&] { return participants().size() == 1; }));
    QPointer<QWidget> shown = window->window();

    auto page = NowDeviceViewModel::make();
    page->currentDevice = std::make_shared<DeviceModel>();
    page->currentDevice->deviceID = kHomeDevice;
    std::optional<Error> failed;
    page->dataErrorHandler = [&](const Error& error) { failed = error; };
    page->disconnectAll();

    QString said;
    const QString disconnection = QString::fromStdString(LocalizedTable::text("Control.State.disconnection"));
    EXPECT_TRUE(waitWithTimers([&] {
        if (auto* open = session(); open && said.isEmpty()) {
            auto* back = open->page() ? open->page()->myToast().toastBackView() : nullptr;
            auto* toast = back ? back->findChild<ToastUI*>() : nullptr;
            if (toast && toast->isVisible())
                said = toast->label()->stringValue();
        }
        return delegate->controlWindowController.empty();
    }));
    EXPECT_FALSE(failed.has_value());
    EXPECT_EQ(said, disconnection);
    EXPECT_TRUE(!shown || !shown->isVisible());
    EXPECT_TRUE(participants().empty());
    EXPECT_TRUE(device->connectedPeers().empty());
}

// The service falls silent for the session (nothing reaches it or comes back, as when it is stopped). The strip's
// signal shows the delay, keys typed once sends are refused never arrive, the lost link is noticed and the session
// reconnects on a link of its own; keys typed afterwards reach the device.
TEST_F(SessionWiringUnderXvfb, ALinkThatFallsSilentShowsOnTheStripAndReconnectsWithoutALateBurstOfKeys) {
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    key(XK_a);
    ASSERT_TRUE(waitFor([&] { return actions("kbd_press") > 0; }));
    auto* signal = window->page()->titleBar()->connectStateView();
    ASSERT_TRUE(waitWithTimers([&] { return signal->level() == ConnectStateLevel::high; }));

    auto* broker = DevServiceSignaling::broker();
    ASSERT_NE(broker, nullptr);
    struct Release {
        SignalBroker* broker;
        ~Release() { broker->releaseHeld(); }
    } release{broker};
    ASSERT_EQ(broker->hold(kHomeDevice, SignalBroker::Role::controller), 1u);
    // Three seconds of silence, shown as delay: past the point where the engine refuses what is sent.
    ASSERT_TRUE(waitWithTimers([&] {
        return signal->level() == ConnectStateLevel::low &&
               window->connectManager()->controlStateInfoModel.currentDelayNum >= 3100;
    }));
    const size_t pressed = actions("kbd_press");
    key(XK_b);
    key(XK_c);
    bool reconnecting = false;
    ASSERT_TRUE(waitWithTimers(sendingFramesUntil(*device, [&] {
        auto manager = window->connectManager();
        reconnecting = reconnecting || (manager && manager->controlStreamerModel().isReconnecting);
        return reconnecting && manager && !manager->controlStreamerModel().isReconnecting &&
               !device->connectedPeers().empty();
    })));
    broker->releaseHeld();
    device->sync();
    XvfbApplication::settle(500);
    EXPECT_EQ(actions("kbd_press"), pressed) << "keys typed while the link was silent arrived late";
    EXPECT_EQ(session(), window);
    window->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
    key(XK_d);
    EXPECT_TRUE(waitFor([&] { return actions("kbd_press") > pressed; }));
    EXPECT_TRUE(waitWithTimers([&] { return signal->level() == ConnectStateLevel::high; }));
}

// Game mode turned on by the keys, then a click in the picture while the device shows its cursor: the click ends
// game mode, as any pending restore does while the device's cursor shows, and the keys then turn it on again.
TEST_F(SessionWiringUnderXvfb, AClickInThePictureEndsGameModeWhileTheDevicesCursorShows) {
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    pointerOverPicture(window);
    auto page = window->page();
    gameModeKeys();
    ASSERT_TRUE(waitFor([&] { return page->localMouse().inGameMode() && cursorCaptures(true) == 1; }));

    QWidget* input = page->controlEventView();
    click(input);
    EXPECT_TRUE(waitFor([&] { return !page->localMouse().inGameMode(); }));
    XvfbApplication::settle(300);
    gameModeKeys();
    EXPECT_TRUE(waitFor([&] { return page->localMouse().inGameMode(); }));
}

// The first lock of the device the user has never dealt with the unlock guide for: the guide shows centred over the
// picture, and its close button leaves the shorter close hint centred where the guide was.
TEST_F(SessionWiringUnderXvfb, TheUnlockGuidesCloseHintStaysCentred) {
    auto& storage = KeyValueStorageManager::shared();
    struct Restore {
        KeyValueStorageManager& storage;
        bool guide = storage.quickUnlockGuide.get();
        bool shown = storage.hasShowQuickUnlockGuide.get();
        ~Restore() {
            storage.quickUnlockGuide.set(guide);
            storage.hasShowQuickUnlockGuide.set(shown);
        }
    } restore{storage};
    storage.quickUnlockGuide.set(false);
    storage.hasShowQuickUnlockGuide.set(false);
    auto* window = openStudioPC();
    ASSERT_NE(window, nullptr);
    VexoPb_SecureDesktopState locked;
    locked.set_is_locked(true);
    locked.set_is_support_auto_logon(true);
    device->changeLockState(locked);
    auto page = window->page();
    UnlockGuideView* guide = nullptr;
    ASSERT_TRUE(waitFor([&] {
        guide = dynamic_cast<UnlockGuideView*>(page->unlockGuideView());
        return guide && guide->isVisible() && guide->closeButton();
    }));
    const int centre = guide->parentWidget()->width() / 2;
    ASSERT_LE(std::abs(guide->geometry().center().x() - centre), 1);
    const int wide = guide->width();

    click(guide->closeButton());
    ASSERT_TRUE(waitFor([&] { return !guide->closeButton(); }));
    EXPECT_LT(guide->width(), wide);
    EXPECT_LE(std::abs(guide->geometry().center().x() - centre), 1);
    VexoPb_SecureDesktopState unlocked;
    unlocked.set_is_locked(false);
    device->changeLockState(unlocked);
}

} // namespace

namespace {

// The service refuses a room to this computer's own card: 1130, a device cannot connect to itself.
class SessionToThisComputer : public SessionWiringUnderXvfb {
protected:
    void SetUp() override {
        SessionWiringUnderXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ControllerRoomManager::shared().signOut();
        DevServiceFault self;
        self.kind = DevServiceFault::Kind::reply;
        self.path = std::string("/api/v1/room/join/by_device/") + kHomeDevice;
        self.body = R"({"code":1130,"msg":"A device cannot connect to itself","data":null})";
        sharedDevService().hook().addFault(self);
    }
    ControlDeviceWindowController* openIt() {
        auto deviceModel = std::make_shared<DeviceModel>();
        deviceModel->deviceID = kHomeDevice;
        ControlDeviceProgramWiring::openControlWindow(delegate, deviceModel);
        EXPECT_TRUE(waitFor([&] { return session() != nullptr; }));
        auto* window = session();
        if (window) {
            EXPECT_TRUE(waitFor([&] { return window->window()->isVisible(); }));
        }
        return window;
    }
    [[nodiscard]] static QString toastText(ControlDeviceWindowController* window) {
        auto page = window ? window->page() : nullptr;
        auto* back = page ? page->myToast().toastBackView() : nullptr;
        auto* toast = back ? back->findChild<ToastUI*>() : nullptr;
        return toast && toast->isVisible() ? toast->label()->stringValue() : QString();
    }
};

TEST_F(SessionToThisComputer, TheWindowSaysWhyAndThenCloses) {
    auto* window = openIt();
    ASSERT_NE(window, nullptr);
    QPointer<QWidget> shown = window->window();
    QString seen;
    EXPECT_TRUE(waitWithTimers(
        [&] {
            if (auto* open = session(); open && seen.isEmpty())
                seen = toastText(open);
            return delegate->controlWindowController.empty();
        },
        180));
    EXPECT_EQ(seen, QString::fromUtf8("连接异常，错误码：1130"));
    EXPECT_TRUE(!shown || !shown->isVisible());
}

TEST_F(SessionToThisComputer, TheCloseButtonClosesTheWindowWhileItTries) {
    auto* window = openIt();
    ASSERT_NE(window, nullptr);
    QPointer<QWidget> shown = window->window();
    // Into the retries.
    (void)waitWithTimers([] { return false; }, 4);
    ASSERT_FALSE(delegate->controlWindowController.empty());
    auto* buttons = window->page()->controlTitleBarController().standardButtonsView();
    ASSERT_NE(buttons, nullptr);
    click(buttons->closeButton());
    EXPECT_TRUE(waitFor([&] { return !shown || !shown->isVisible(); }, 10));
    EXPECT_TRUE(waitWithTimers([&] { return delegate->controlWindowController.empty(); }, 60));
}

} // namespace
