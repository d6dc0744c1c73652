/*
 * Replaces the process-wide services a control session touches with fakes, then leads a session to
 * the connected state step by step. SetUp builds only the room; a test calls makeManager() next,
 * and connect() and model() need the manager it creates. Results travel through the engine's queue
 * and then the main loop, so settle() has to follow each step before its effect can be checked.
 * TearDown undoes the shared state, since the next test runs in the same process.
 */
#pragma once

#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Module/ControlDevice/ViewModel/ConnectManager.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Resources/LocalizedTable.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"

// One control session against the fake engine and a fake service, with a recording window and input-event
// manager, on the manual clock.
class ControlSessionTest : public testing::Test {
protected:
    void SetUp() override {
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        FakeEngine::shared().reset();
        Paths::setRootForTesting(scratch.path());
        Preferences::setStandard(preferences);
        // Comes after the storage root and preferences are swapped, so a manager built from here
        // on finds the test's own.
        KeyValueStorageManager::resetSharedForTesting();
        service = FakeRoomService();
        service.install();
        // Whatever the request, the reply is the same room with "token"; a test that needs a
        // failure or a delay replaces this.
        service.autoReply = [](const API&) { return FakeRoomService::room("token"); };
        ConnectErrorRecord::shared().reset();
        setNetworkUp(true);
        room = ControllerConnectRoom::make("device-1", ControllerConnectRoomType::control, std::nullopt);
    }
    void TearDown() override {
        // The manager goes before the room it uses, and both go while the fakes are still
        // installed, so that work queued by their end can run in the settle and drain below.
        manager.reset();
        room.reset();
        FakeEngine::shared().settle();
        testLoop().drain();
        FakeRoomService::uninstall();
        FakeEngine::shared().reset();
        Preferences::setStandard(nullptr);
        Paths::setRootForTesting({});
        KeyValueStorageManager::resetSharedForTesting();
        UserManager::resetSharedForTesting();
        StreamerManager::share().setVerboseLogHandler(nullptr);
    }

    static FakeEngine& engine() { return FakeEngine::shared(); }
    static void settle() {
        // The engine goes first because its callbacks may post to the main loop, which the drain
        // then empties.
        FakeEngine::shared().settle();
        testLoop().drain();
    }
    [[nodiscard]] uint32_t handle() const { return static_cast<uint32_t>(room->connectionHandle()); }
    ControlStreamerModel& model() { return manager->controlStreamerModel(); }

    // The default matches the id the room was made with; nullopt gives a session without a device
    // id.
    void makeManager(std::optional<std::string> deviceId = std::string("device-1")) {
        ConnectDeviceInput input;
        input.roomManager = room;
        input.deviceId = std::move(deviceId);
        manager = ConnectManager::make(input);
        manager->setContainerWindowController(window);
        manager->setControlEventManager(events);
    }
    // Started, logged in, connected.
    void connect() {
        // Each state is settled before the next is sent, so the manager sees them one at a time
        // and in this order.
        manager->startConnection(false);
        settle();
        engine().controllerRoomState(handle(), 2, 0);
        settle();
        engine().controllerPeerState(handle(), 5, 0);
        settle();
    }
    // Returns what follows the localized reconnecting text in each loading message, in the order
    // shown. A message that is just that text gives an empty string; others are skipped.
    [[nodiscard]] std::vector<std::string> reconnectTexts() const {
        const std::string base = LocalizedTable::text("ConnectState.reconnecting");
        std::vector<std::string> found;
        for (const auto& text : window->loadings)
            if (text.starts_with(base))
                found.push_back(text.substr(base.size()));
        return found;
    }

    ScratchFolder scratch;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    FakeRoomService service;
    RecordedAnalytics analytics;
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
    std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
    std::shared_ptr<ControllerConnectRoom> room;
    std::shared_ptr<ConnectManager> manager;
};
