/*
 * Drives a `ControlDeviceWindowController` directly, without the program's delegate: `SetUp`
 * brings a simulated device into its room, `open` joins a room object and a new controller and
 * shows the window, and `TearDown` closes whatever is left. Tests call `open` before touching
 * `controller`, then poll with `waitFor`, usually until `firstFrameShown`. The counters `removed`
 * and `refreshCount` are raised by callbacks, so closing can be followed from outside.
 */
#pragma once

// A control window against the engine stand-in, DevService and a simulated device on loopback, drawn offscreen.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/ExternalDevice/GamePad/ExternalDeviceManager.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Tools/WindowPlacementQt.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/Model/ScreenSourceModel.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/ViewModel/BiometricAuthManager.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindow.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Platform/NotificationCenter.h"
#include "Platform/fake/FakeBiometricAuth.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/SimDeviceFrames.h"

#include <QApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <gmock/gmock.h>

namespace control_window_test {

inline constexpr char kDevice[] = "dev-win-01";

class ControlWindowLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        setNetworkUp(true);
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        // Joining the device below depends on the signaling broker, so a missing one ends the
        // setup here rather than in a long wait.
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);

        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
        // Each test starts without a window kept for the device.
        WindowRecordDefaults records;
        records.setData(WindowInitLocation(records).recordKey(kDevice), "");
        // The handler captures the fixture, and its token is kept in a member so that it lives as
        // long as the test.
        refreshes = NotificationCenter::defaultCenter().observe(NotificationName::refreshHomeData, nullptr, nullptr,
                                                                [this](const Notification&) { ++refreshCount; });
    }
    void TearDown() override {
        if (controller) {
            // A test may have closed its window already, so only a visible one is closed here.
            if (controller->window() && controller->window()->isVisible())
                controller->window()->close();
            (void)waitFor([&] { return removed > 0; });
            // The fixture created the controller with `new` and deletes it here, before the room
            // it was given is left.
            delete controller.data();
        }
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Delivers Qt events before each check and gives up after 30 seconds, so one slow step fails
    // its test instead of hanging the run.
    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return predicate();
            },
            std::chrono::seconds(30));
    }

    // Builds the room and the controller with the same connection type. The test must not have
    // opened a window before, since the earlier controller would be dropped without being deleted.
    void open(ControllerConnectRoomType type = ControllerConnectRoomType::control) {
        room = ControllerConnectRoom::make(kDevice, type, std::nullopt);
        ConnectDeviceInput input;
        input.connectType = type;
        input.roomManager = room;
        input.deviceId = kDevice;
        controller = new ControlDeviceWindowController();
        // Set before the window is shown, so no removal can be missed. Only this fixture's own
        // controller is counted.
        controller->removeFromControlWindows = [this](ControlDeviceWindowController* leaving) {
            if (leaving == controller.data())
                ++removed;
        };
        controller->setFrameWindow(input);
        controller->showWindow();
    }

    // Needs an open controller with a page. The page's flag and a frame held by the view are both
    // required, as either alone could be seen before the picture is really there.
    bool firstFrameShown() const {
        auto page = controller->page();
        auto* metal = controller->remoteFrameViewController().view()->findChild<MetalView*>();
        return !page->isFirstDisplay && metal && !metal->currentFrame().isNull();
    }

    QRect screenGeometry() const { return controller->window()->screen()->geometry(); }

    RecordedAnalytics analytics;
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    // A QPointer turns null if the controller is deleted elsewhere, which keeps `TearDown` from
    // deleting it twice.
    QPointer<ControlDeviceWindowController> controller;
    int removed = 0;
    int refreshCount = 0;
    std::optional<NotificationToken> refreshes;
};

} // namespace control_window_test
