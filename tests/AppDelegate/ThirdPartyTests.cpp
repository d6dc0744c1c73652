#include "tests/AppDelegate/ShellTestFixture.h"

#include <gmock/gmock.h>

namespace {

class RecordingCrashReporter final : public CrashReporting {
public:
    void start(const CrashReporterOptions& options, const CrashScope& scope) override {
        started = true;
        this->options = options;
        this->scope = scope;
    }
    void setUser(const std::optional<std::string>& userID) override { scope.userID = userID; }
    bool started = false;
    CrashReporterOptions options;
    CrashScope scope;
};

class LibrarySetUp : public ShellTest {
protected:
    DistributedNotification fromUpdater(std::optional<std::string> userInfo) {
        return {"com.tolm.updater.trackerEvent", std::move(userInfo), programFolder / "VelkorUpdater"};
    }
    void createUpdater() { ScratchFolder::write(programFolder / "VelkorUpdater", "#!/bin/sh\n"); }
};

TEST_F(LibrarySetUp, TheHeartBeatGoesOutEveryFifteenMinutesAndIsFlushedAtOnce) {
    make().setupThirdParty();
    ASSERT_TRUE(eventLibrarySetup);
    EXPECT_EQ(eventLibrarySetup->vantorURL, "https://service.test");
    EXPECT_EQ(eventLibrarySetup->path, "/api/v1/event/report/batch");
    EXPECT_TRUE(eventLibrarySetup->signRequests);
    EXPECT_EQ(eventLibrarySetup->requestHeaders().at("X-Param-VC"), "1");

    testLoop().advance(899);
    EXPECT_TRUE(eventsNamed("client_heart_beat").empty());
    testLoop().advance(1);
    EXPECT_EQ(eventsNamed("client_heart_beat").size(), 1u);
    EXPECT_EQ(flushes, 1);
    testLoop().advance(900);
    EXPECT_EQ(eventsNamed("client_heart_beat").size(), 2u);
    EXPECT_EQ(keyValueRoot.filename(), "KeyValueStore");
    EXPECT_TRUE(std::filesystem::is_directory(keyValueRoot));
}

TEST_F(LibrarySetUp, TheActivityCheckReportsOncePerCalendarDay) {
    // 2026-01-01 23:55 UTC.
    testLoop().manualClock().setWallStart(ManualClock::kDefaultWallStart + 23 * 3600 + 55 * 60 - 600);
    make().setupThirdParty();
    testLoop().advance(600);
    EXPECT_EQ(eventsNamed("event_active_heartbeat_detection").size(), 1u);
    testLoop().advance(600); // 00:05 the next day
    EXPECT_EQ(eventsNamed("event_active_heartbeat_detection").size(), 2u);
    testLoop().advance(600);
    testLoop().advance(600);
    EXPECT_EQ(eventsNamed("event_active_heartbeat_detection").size(), 2u);
}

TEST_F(LibrarySetUp, TheCrashReporterGetsTheEngineLogsTheNewestLogsTheEngineVersionAndTheUser) {
    auto reporter = std::make_shared<RecordingCrashReporter>();
    services.crashReporter = reporter;
    user->userID.set("user-3");
    ScratchFolder::write(dataFolder / "Logs/streamerLog/streamer_log.1.txt", "engine");
    make().setupCrashReporter();

    ASSERT_TRUE(reporter->started);
    EXPECT_EQ(reporter->options.environment, "production");
    EXPECT_DOUBLE_EQ(reporter->options.tracesSampleRate, 0.01);
    ASSERT_FALSE(reporter->scope.attachments.empty());
    EXPECT_EQ(reporter->scope.attachments.front(), dataFolder / "Logs/streamerLog/streamer_log.1.txt");
    EXPECT_EQ(std::count(reporter->scope.attachments.begin(), reporter->scope.attachments.end(),
                         dataFolder / "Logs/controlledLog/connection_log.1.txt"),
              0);
    EXPECT_EQ(reporter->scope.tags.at("streamer"), "2.3.4");
    EXPECT_EQ(reporter->scope.userID, "user-3");
}

TEST_F(LibrarySetUp, AnUpdaterEventIsPassedToTheAnalyticsLibraryWithItsParameters) {
    createUpdater();
    make().setupUpdaterNotificationListener();
    notifications->deliver(fromUpdater(R"({"eventName":"update_download_start","parameters":{"size":12,"ok":true,
                                           "where":"mirror","nested":{"a":1}}})"));
    testLoop().drain();
    const auto pushed = eventsNamed("update_download_start");
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].entry, "push");
    EXPECT_EQ(pushed[0].map.at("size"), ShellEventValue(std::int64_t(12)));
    EXPECT_EQ(pushed[0].map.at("ok"), ShellEventValue(true));
    EXPECT_EQ(pushed[0].map.at("where"), ShellEventValue(std::string("mirror")));
    EXPECT_EQ(pushed[0].map.at("nested"), ShellEventValue(std::string(R"({"a":1})")));

    notifications->deliver(fromUpdater(R"({"eventName":"update_done"})"));
    testLoop().drain();
    ASSERT_EQ(eventsNamed("update_done").size(), 1u);
    EXPECT_TRUE(eventsNamed("update_done")[0].map.empty());
}

TEST_F(LibrarySetUp, UpdaterEventsThatAreMalformedOrFromAnotherProgramAreDropped) {
    createUpdater();
    ScratchFolder::write(programFolder / "Intruder", "#!/bin/sh\n");
    make().setupUpdaterNotificationListener();

    notifications->deliver(fromUpdater(std::nullopt));
    notifications->deliver(fromUpdater(R"({"eventName":42})"));
    notifications->deliver(fromUpdater(R"({"eventName":"Bad Name!"})"));
    auto foreign = fromUpdater(R"({"eventName":"update_done"})");
    foreign.senderExecutable = programFolder / "Intruder";
    notifications->deliver(foreign);
    auto unknown = fromUpdater(R"({"eventName":"update_done"})");
    unknown.senderExecutable.reset();
    notifications->deliver(unknown);
    testLoop().drain();

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.matching("缺少userInfo").size(), 1u);
    EXPECT_EQ(log.matching("not sent by the updater").size(), 2u);
    EXPECT_EQ(log.matching("invalid event name").size(), 1u);
}

TEST_F(LibrarySetUp, TrackerEventNamesAreLowerSnakeCase) {
    for (const char* name : {"update_done", "a", "step2_ok"})
        EXPECT_TRUE(AppDelegate::isValidTrackerEventName(name)) << name;
    for (const char* name : {"", "Update", "2step", "with space", "dash-ed", "trailing\n"})
        EXPECT_FALSE(AppDelegate::isValidTrackerEventName(name)) << name;
    EXPECT_FALSE(AppDelegate::isValidTrackerEventName(std::string(101, 'a')));
}

} // namespace
