#pragma once

// One control session against the engine stand-in, DevService and a simulated device, all on loopback, with an
// offscreen page through the window binding.

#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Tools/MyToast.h"
#include "Common/UI/BaseViewController.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/View/ControlDeviceWindowBinding.h"
#include "Module/ControlDevice/View/RemoteCursorShape.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "Proto/VexoPb.h"
#include "Quarn/quarn.h"
#include "Quarn/quarn_testing.h"
#include "Resources/LocalizedTable.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"

#include <QWidget>
#include <gmock/gmock.h>

inline constexpr char kDevice[] = "dev-win-01";

// A page as the control window shows one: the content page with the remote-frame view inside it.
class OffscreenWindow final {
public:
    OffscreenWindow() {
        window.resize(1280, 760);
        page = std::make_shared<BaseViewController>();
        page->view()->setParent(&window);
        page->view()->setGeometry(0, 0, 1280, 760);
        container = new QWidget(page->view());
        container->setGeometry(0, 40, 1280, 720);
        window.show();
        ControlDeviceWindowBinding::Parts parts;
        parts.window = &window;
        parts.page = page.get();
        parts.isControlPage = true;
        parts.renderContainer = container;
        parts.roomKind = ControlDeviceWindowing::RoomKind::control;
        binding = std::make_shared<ControlDeviceWindowBinding>(parts);
    }

    QWidget window;
    std::shared_ptr<BaseViewController> page;
    QWidget* container = nullptr;
    std::shared_ptr<ControlDeviceWindowBinding> binding;
};

class ControlSessionLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        setNetworkUp(true);
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
    }
    void TearDown() override {
        QuarnSetStatsOverrides(nullptr);
        if (manager && manager->isConnecting.value()) {
            manager->removeSelfAndTerminal(false);
            (void)waitFor([&] { return !manager->isConnecting.value(); });
        }
        manager.reset();
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Generous: the bound is only reached when something is wrong, and a sanitizer build on a loaded machine can
    // take tens of seconds for a session's first picture.
    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(predicate, std::chrono::seconds(30));
    }
    // A session's first picture. The device sends one frame at connect and paces the rest on the manual clock, which
    // moves a frame's time now and then, as a live device keeps sending, and slowly enough that no time-out of the
    // session falls due on a loaded machine.
    static bool waitForPicture(const std::function<bool()>& predicate) {
        auto moved = std::chrono::steady_clock::now();
        return waitFor([&] {
            if (std::chrono::steady_clock::now() - moved >= std::chrono::milliseconds(250)) {
                moved = std::chrono::steady_clock::now();
                testLoop().advance(0.1);
            }
            return predicate();
        });
    }
    // Moves the manual clock a step at a time, giving the loopback a moment after each step.
    static bool waitAdvancing(const std::function<bool()>& predicate, double step) {
        for (int i = 0; i < 200; ++i) {
            testLoop().advance(step);
            if (testLoop().runUntil(predicate, std::chrono::milliseconds(50)))
                return true;
        }
        return false;
    }

    void startDevice(SimDeviceOptions options = {}) {
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
    }

    void startSession(std::shared_ptr<ControlEventManaging> inputEvents = nullptr) {
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        ConnectDeviceInput input;
        input.roomManager = room;
        input.deviceId = kDevice;
        manager = ConnectManager::make(input);
        manager->setContainerWindowController(page.binding);
        manager->setControlEventManager(inputEvents ? inputEvents : events);
        manager->startConnection(false);
    }

    OffscreenWindow page;
    RecordedAnalytics analytics;
    std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<ConnectManager> manager;
};
