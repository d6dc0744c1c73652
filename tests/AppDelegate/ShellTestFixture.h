#pragma once

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/AppDock.h"
#include "Common/Common/AppInfo.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/APIError.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Common/Storage/UserManager.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeDistributedNotificationCenter.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/fake/FakeStatusItem.h"
#include "Platform/fake/FakeWorkspace.h"
#include "Resources/Localizable.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <any>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// One analytics call as the shell made it.
struct RecordedEvent {
    std::string entry; // "data", "report" or "push"
    std::string eventId;
    ShellEventParams params;
    ShellEventMap map;
    std::optional<Error> error;
};

// The application delegate over fake windows, in-memory settings and recording services. Service replies are
// queued by the test; a call with nothing queued stays pending.
class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        Paths::setRootForTesting(scratch.path());
        Preferences::setStandard(preferences);
        Keychain::setShared(keychain);
        AppInfo::resetForTesting();
        // The delegate's own records, over this test's settings and keychain.
        user = std::make_unique<UserManager>();
        keyValueStorage = std::make_unique<KeyValueStorageManager>();
        onlineParameters = std::make_unique<OnlineParameterManager>();
        programFolder = scratch / "install";
        std::filesystem::create_directories(programFolder);
        dataFolder = scratch / "data";
        std::filesystem::create_directories(dataFolder);
        installServices();
    }
    void TearDown() override {
        // Everything still waiting settles and every retry runs out while the loop is there to run it.
        delegate.reset();
        held.clear();
        testLoop().advance(600);
        onlineParameters.reset();
        keyValueStorage.reset();
        user.reset();
        Keychain::setShared(nullptr);
        Preferences::setStandard(nullptr);
        Paths::setRootForTesting({});
        AppInfo::resetForTesting();
    }

    void installServices() {
        auto& s = services;
        s.setUpLogging = [this] { journal.push_back("setUpLogging"); };
        s.engine.initialize = [this](const std::string& log, const std::string& controlled, const std::string& config) {
            journal.push_back("engine.initialize");
            engineArguments = {log, controlled, config};
            return std::uint64_t(0);
        };
        s.engine.deleteSelf = [this] {
            ++engineReleases;
            return std::uint64_t(7);
        };
        s.engine.setLogHandlers = [this](auto verbose, auto debug, auto info) {
            journal.push_back("engine.logHandlers");
            engineInfoHandler = info;
            (void)verbose;
            (void)debug;
        };
        s.engine.version = [] { return std::string("2.3.4"); };
        s.serviceBaseURL = [] { return std::string("https://service.test"); };
        s.requestHeaders = [] { return std::map<std::string, std::string>{{"X-Param-VC", "1"}}; };
        s.initDevice = [this] {
            journal.push_back("initDevice");
            registrationTimes.push_back(testLoop().manualClock().now());
            return next(registrations);
        };
        s.fetchForce = [this] {
            journal.push_back("fetchForce");
            updateCheckTimes.push_back(testLoop().manualClock().now());
            return next(updateReplies);
        };
        s.getDravinLogConfig = [this] {
            journal.push_back("getDravinLogConfig");
            return next(logTokens);
        };
        s.feedbackConfigure = [this] {
            journal.push_back("feedbackConfigure");
            return next(feedbackTokens);
        };
        s.roomUploadLog = [this](const std::string& collectId) {
            collectIds.push_back(collectId);
            return Promise<Void>::fulfilled(Void{});
        };
        s.uploadNetworkInfoForWakeOnLan = [this] { journal.push_back("wakeOnLan"); };
        s.analytics.dataEvent = [this](const std::string& id, const ShellEventParams& params,
                                       const std::optional<Error>& error) {
            events.push_back({"data", id, params, {}, error});
            journal.push_back("data:" + id);
        };
        s.analytics.report = [this](const std::string& id, const ShellEventParams& params) {
            events.push_back({"report", id, params, {}, std::nullopt});
            journal.push_back("report:" + id);
        };
        s.analytics.push = [this](const std::string& name, const ShellEventMap& params) {
            events.push_back({"push", name, {}, params, std::nullopt});
            journal.push_back("push:" + name);
        };
        s.analytics.refreshReportLimits = [this] { journal.push_back("refreshReportLimits"); };
        s.analytics.launchEvent = [] { return std::pair<std::string, ShellEventMap>{"app_open", {}}; };
        s.analytics.setupEventLibrary = [this](const EventLibrarySetup& setup) {
            journal.push_back("setupEventLibrary");
            eventLibrarySetup = setup;
        };
        s.analytics.flushEventLibrary = [this] { ++flushes; };
        s.analytics.setupAnalyticsLibrary = [this] { journal.push_back("setupAnalyticsLibrary"); };
        s.setupFeedback = [this] { journal.push_back("setupFeedback"); };
        s.initializeKeyValueStoreRoot = [this](const std::filesystem::path& root) {
            journal.push_back("keyValueStoreRoot");
            keyValueRoot = root;
        };
        s.distributedNotifications = notifications;
        s.workspace = workspace;
        s.makeStatusItem = [this] {
            journal.push_back("makeStatusItem");
            return statusItem;
        };
        s.installMainMenu = [this](std::shared_ptr<Menu> menu) {
            journal.push_back("installMainMenu");
            mainMenu = std::move(menu);
        };
        s.makeStartWindowController = [this](ProductLineType) {
            journal.push_back("makeStartWindow");
            auto* window = app->addWindow("StartWindow");
            window->visible = false;
            auto controller = std::make_shared<FakeWindowController>(window, "StartWindowController");
            rootControllers.push_back(controller);
            return controller;
        };
        s.stopRawPointerInput = [this] { ++pointerStops; };
        s.persistBeforeExit = [this] { ++persistedBeforeExit; };
        s.launchAtLogin = [this] { return launchAtLogin; };
        s.programPath = programFolder / "Velkor";
        s.programDataFolder = dataFolder;
        s.streamerConfigPath = scratch / "streamer-config.json";
        s.userManager = user.get();
        s.keyValueStorage = keyValueStorage.get();
        s.onlineParameters = onlineParameters.get();
    }

    AppDelegate& make() {
        delegate = std::make_shared<AppDelegate>(app, services);
        return *delegate;
    }

    template <class T> Promise<T> next(std::deque<std::variant<T, Error>>& queue) {
        if (queue.empty()) {
            auto pending = Promise<T>::pending();
            held.emplace_back(pending.second);
            return pending.first;
        }
        auto reply = std::move(queue.front());
        queue.pop_front();
        if (reply.index() == 0)
            return Promise<T>::fulfilled(std::get<0>(reply));
        return Promise<T>::rejected(std::get<1>(reply));
    }

    [[nodiscard]] std::vector<RecordedEvent> eventsNamed(const std::string& id) const {
        std::vector<RecordedEvent> found;
        for (const auto& event : events)
            if (event.eventId == id)
                found.push_back(event);
        return found;
    }
    [[nodiscard]] static Error serviceError(std::int64_t code) { return APIError::make(code, "refused")->toError(); }
    [[nodiscard]] static Error networkError() { return Error("HTTPClientError", 7, "could not connect"); }

    ScratchFolder scratch;
    std::filesystem::path programFolder;
    std::filesystem::path dataFolder;
    LogCapture log;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::unique_ptr<UserManager> user;
    std::unique_ptr<KeyValueStorageManager> keyValueStorage;
    std::unique_ptr<OnlineParameterManager> onlineParameters;
    std::shared_ptr<FakeShellApplication> app = std::make_shared<FakeShellApplication>();
    std::shared_ptr<FakeStatusItem> statusItem = std::make_shared<FakeStatusItem>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeDistributedNotificationCenter> notifications =
        std::make_shared<FakeDistributedNotificationCenter>();
    AppDelegateServices services;
    std::shared_ptr<AppDelegate> delegate;

    // Resolvers of requests the test left unanswered: those requests stay pending until the test ends.
    std::vector<std::any> held;
    std::vector<std::string> journal;
    std::vector<RecordedEvent> events;
    std::vector<std::string> engineArguments;
    AppDelegateServices::LogHandler engineInfoHandler;
    // Counted on the queue the engine is released on, read on the main thread.
    std::atomic<int> engineReleases = 0;
    std::deque<std::variant<DeviceInitResponse, Error>> registrations;
    std::vector<double> registrationTimes;
    std::deque<std::variant<CheckUpdateResponse, Error>> updateReplies;
    std::vector<double> updateCheckTimes;
    std::deque<std::variant<DravinResponse, Error>> logTokens;
    std::deque<std::variant<DravinResponse, Error>> feedbackTokens;
    std::vector<std::string> collectIds;
    std::optional<EventLibrarySetup> eventLibrarySetup;
    int flushes = 0;
    std::filesystem::path keyValueRoot;
    std::shared_ptr<Menu> mainMenu;
    std::vector<std::shared_ptr<FakeWindowController>> rootControllers;
    int pointerStops = 0;
    int persistedBeforeExit = 0;
    bool launchAtLogin = false;
};
