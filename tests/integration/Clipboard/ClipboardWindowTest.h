#pragma once

// A control window to a simulated device with a clipboard, over the engine stand-in and DevService on loopback:
// the real window controller, session model and clipboard manager, on whatever pasteboard the test installs.

#include "Bridge/StreamerManager.h"
#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/ControllerRoom/ControllerConnectRoom.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimClipboard.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Platform/Pasteboard.h"
// The simulated device speaks the engine's own state numbers.
#include "Quarn/quarn.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

class ClipboardWindowTest : public APIIntegrationTest {
protected:
    static constexpr char kDevice[] = "dev-win-01";

    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        setNetworkUp(true);
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
        WindowRecordDefaults records;
        records.setData(WindowInitLocation(records).recordKey(kDevice), "");
    }
    void TearDown() override {
        if (controller) {
            if (controller->window() && controller->window()->isVisible())
                controller->window()->close();
            (void)waitFor([&] { return removed > 0; });
            delete controller.data();
        }
        other.reset();
        if (room)
            room->exitRoom("test over");
        if (device)
            device->leave();
        StreamerManager::share().setVerboseLogHandler(nullptr);
        Pasteboard::setGeneral(nullptr);
        APIIntegrationTest::TearDown();
    }

    // Drains the main queue and runs the toolkit's events (activation, X selections) without moving the clock.
    static bool waitFor(const std::function<bool()>& predicate,
                        std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        return testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return predicate();
            },
            limit);
    }
    // Long enough for a message to cross the broker, were one sent.
    static void settle() {
        (void)waitFor([] { return false; }, std::chrono::milliseconds(500));
    }

    void startDevice(int32_t level) {
        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 320, 180, "Display 1"}};
        options.featureLevels.clipboard = level;
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
    }

    // Opens the window on the device as the key window; with a shared id the session has no device id.
    void open(std::optional<std::string> sharedId = std::nullopt) {
        room = ControllerConnectRoom::make(kDevice, ControllerConnectRoomType::control, std::nullopt);
        ConnectDeviceInput input;
        input.roomManager = room;
        if (sharedId)
            input.sharedId = sharedId;
        else
            input.deviceId = kDevice;
        controller = new ControlDeviceWindowController();
        controller->removeFromControlWindows = [this](ControlDeviceWindowController* leaving) {
            if (leaving == controller.data())
                ++removed;
        };
        controller->setFrameWindow(input);
        controller->showWindow();
        makeKey(true);
    }

    // Opens the window at the level and waits for the peer's echo answer.
    void connectAtLevel(int32_t level) {
        startDevice(level);
        if (HasFatalFailure())
            return;
        open();
        ASSERT_TRUE(waitFor([&] { return model().peerFeatureList().has_value(); }));
    }

    // The key window is the control window, or another window of the program.
    void makeKey(bool key) {
        QWidget* target = controller->window();
        if (!key) {
            if (!other) {
                other = std::make_unique<QWidget>();
                other->resize(100, 100);
            }
            other->show();
            target = other.get();
        }
        target->activateWindow();
        ASSERT_TRUE(waitFor([&] { return controller->window()->isActiveWindow() == key; }));
    }

    ControlStreamerModel& model() { return controller->connectManager()->controlStreamerModel(); }
    ClipboardManager& clipboard() { return model().clipboard(); }

    // The control window's poll timer ticks once.
    static void poll() { testLoop().advance(ClipboardManager::timerInterval); }

    template <class Is> size_t countAtDevice(Is is) const {
        size_t count = 0;
        for (const auto& item : device->received())
            count += item.message && is(*item.message) ? 1 : 0;
        return count;
    }
    size_t formatListsAtDevice() const {
        return countAtDevice([](const VexoPb_Message& m) { return m.rpc_request().clip_request().has_format_list(); });
    }
    size_t asksAtDevice() const {
        return countAtDevice(
            [](const VexoPb_Message& m) { return m.rpc_request().clip_request().has_format_data_ask(); });
    }
    size_t listAnswersAtDevice() const {
        return countAtDevice(
            [](const VexoPb_Message& m) { return m.rpc_response().clip_response().has_format_list_response(); });
    }

    RecordedAnalytics analytics;
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<ControllerConnectRoom> room;
    QPointer<ControlDeviceWindowController> controller;
    std::unique_ptr<QWidget> other;
    int removed = 0;
};
