/*
 * Gives updater tests a ready delegate whose surroundings are fakes, so a test can drive it and
 * then read what it did. SetUp() installs the fakes before it builds and shares the delegate, and
 * TearDown() takes the global ones away again. Events land in `events` under `mutex`; the event
 * library's configuration and flush completion are kept for the test to inspect or run.
 */
#pragma once

#include "Common/Log/Log.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakePreferences.h"
#include "Platform/fake/FakeSystemLog.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"
#include "updater/AppDelegate.h"
#include "updater/AppInfo.h"
#include "updater/Common/StatisticsEvent.h"

#include <gtest/gtest.h>
#include <mutex>

// The updater's delegate installed with recording services, in-memory preferences and a log into a fake system
// log; events are recorded instead of reaching the event library.
class UpdaterTest : public testing::Test {
protected:
    struct RecordedEvent {
        std::string id;
        std::optional<Morvith::EventError> error;
    };

    void SetUp() override {
        // Preferences and AppInfo come first: AppInfo keeps what it has read, so values cached by
        // an earlier test would otherwise hide the fresh preferences.
        Preferences::setStandard(preferences);
        VelkorUpdater::AppInfo::resetForTesting();
        LogSetup setup;
        setup.logsDirectory = scratch / "Logs";
        setup.systemLog = systemLog;
        Log::setup(setup);
        VelkorUpdater::setEventSinkForTesting(
            [this](std::string_view id, const auto&, const std::optional<Morvith::EventError>& error) {
                std::lock_guard lock(mutex);
                events.push_back({std::string(id), error});
            });
        services.setupEventLibrary = [this](std::shared_ptr<Morvith::MorvithConfig> config) {
            eventConfig = std::move(config);
        };
        // The completion is stored, not run, so a flush stays open until the test calls
        // `flushCompletion`.
        services.flushEventLibrary = [this](std::function<void()> completion) {
            ++flushes;
            flushCompletion = std::move(completion);
        };
        services.identityFolder = scratch / "identity";
        // The delegate takes its own copy of `services` here; a test that changes a service later
        // must build a new delegate.
        delegate = std::make_shared<VelkorUpdater::AppDelegate>(services);
        VelkorUpdater::AppDelegate::setShared(delegate);
    }

    void TearDown() override {
        VelkorUpdater::AppDelegate::setShared(nullptr);
        // The sink captures `this`, so it has to go before the fixture is destroyed.
        VelkorUpdater::setEventSinkForTesting({});
        Log::shutdown();
        Preferences::setStandard(nullptr);
        VelkorUpdater::AppInfo::resetForTesting();
    }

    std::vector<std::string> eventIds() {
        std::lock_guard lock(mutex);
        std::vector<std::string> ids;
        for (const auto& event : events)
            ids.push_back(event.id);
        return ids;
    }

    std::vector<std::string> logLines() {
        Log::flush();
        return systemLog->messages();
    }

    bool logged(std::string_view text) {
        for (const auto& line : logLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    ScratchFolder scratch;
    std::shared_ptr<FakePreferences> preferences = std::make_shared<FakePreferences>();
    std::shared_ptr<FakeSystemLog> systemLog = std::make_shared<FakeSystemLog>();
    VelkorUpdater::AppDelegateServices services;
    std::shared_ptr<VelkorUpdater::AppDelegate> delegate;
    std::shared_ptr<Morvith::MorvithConfig> eventConfig;
    int flushes = 0;
    std::function<void()> flushCompletion;
    std::mutex mutex;
    std::vector<RecordedEvent> events;
};
