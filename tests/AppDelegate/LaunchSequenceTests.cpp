/*
 * Runs the whole launch against fakes and checks it through a journal of named steps, the recorded
 * events and a clock moved by hand. Replies for registration and the update check are queued
 * before the launch, since requests take them from there; draining the loop then delivers them.
 * Tests about retries go on to advance the clock. Most launches pass "-startup", which leaves out
 * the update check and keeps the windows hidden, so that the part under test stands alone.
 */
#include "Common/Common/DeviceInfo.h"
#include "Common/Storage/OnlineParameterManager.h"
#include "Resources/Localizable.h"
#include "tests/AppDelegate/ShellTestFixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class LaunchSequence : public ShellTest {
protected:
    // Returns the journal after the loop is drained, so it also holds the steps caused by replies,
    // not just those of the launch call itself.
    std::vector<std::string> launch(std::vector<std::string> arguments) {
        make().applicationDidFinishLaunching(arguments);
        testLoop().drain();
        return journal;
    }
};

TEST_F(LaunchSequence, RunsItsStepsInOrderAndShowsTheStartWindowWhenNoUpdateExists) {
    updateReplies.push_back(serviceError(1151));
    registrations.push_back(DeviceInitResponse{"device-1", "Desk", "online"});
    launch({"/opt/velkor/Velkor"});

    // The match is exact: a step added, dropped or moved in the launch has to be changed here too.
    // Logging comes first and the engine starts before the services that follow it.
    EXPECT_THAT(journal,
                ElementsAre("setUpLogging", "engine.initialize", "engine.logHandlers", "setupEventLibrary",
                            "setupAnalyticsLibrary", "setupFeedback", "keyValueStoreRoot", "initDevice", "wakeOnLan",
                            "refreshReportLimits", "data:launch_app", "report:event_device_activation", "push:app_open",
                            "installMainMenu", "makeStatusItem", "fetchForce", "data:auto_run",
                            // Replies arrive after the sequence: registration, then the update check's answer.
                            "data:client_heart_beat", "report:event_active_heartbeat_detection", "makeStartWindow"));
    EXPECT_TRUE(app->lightAppearance);
    EXPECT_FALSE(delegate->startUp);
    ASSERT_NE(delegate->mainWindow(), nullptr);
    EXPECT_TRUE(delegate->mainWindow()->isKeyWindow());
    EXPECT_EQ(app->policy, ActivationPolicy::regular);
    EXPECT_EQ(statusItem->imageName, "StatusIcon");
    EXPECT_TRUE(statusItem->imageIsTemplate);
}

TEST_F(LaunchSequence, HandsTheEngineItsLogFoldersAndConfigurationAndRoutesItsInfoLines) {
    launch({"Velkor"});
    // The order matters, as the engine takes three plain strings: the streamer log folder, the
    // controlled side's log folder, then the configuration file.
    EXPECT_THAT(engineArguments,
                ElementsAre((dataFolder / "Logs/streamerLog").string(), (dataFolder / "Logs/controlledLog").string(),
                            (scratch / "streamer-config.json").string()));
    ASSERT_TRUE(engineInfoHandler);
    // Calls the handler as the engine would, to show that its lines reach the program's own log
    // with a prefix.
    engineInfoHandler("room 3 logged in");
    EXPECT_EQ(log.matching("streamer-info:room 3 logged in").size(), 1u);
}

TEST_F(LaunchSequence, AStartAtLoginBuildsTheRootWindowWithoutShowingItOrCheckingForUpdates) {
    launch({"Velkor", "-startup"});

    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fetchForce"), 0);
    // The root window is built even though it stays hidden, so the status menu has something to
    // show later.
    EXPECT_EQ(rootControllers.size(), 1u);
    EXPECT_EQ(delegate->windowController, rootControllers.front());
    EXPECT_EQ(rootControllers.front()->shown, 0);
    EXPECT_EQ(app->policy, ActivationPolicy::accessory);
    EXPECT_TRUE(delegate->startUp);
    EXPECT_NE(statusItem->menu(), nullptr);

    // The status menu's show-window command then runs the update check before anything is shown.
    updateReplies.push_back(serviceError(1151));
    statusItem->choose(Localizable::StatusMenu::showWindow());
    testLoop().drain();
    EXPECT_EQ(updateCheckTimes.size(), 1u);
    EXPECT_EQ(rootControllers.front()->shown, 1);
    EXPECT_EQ(app->policy, ActivationPolicy::regular);
    EXPECT_FALSE(delegate->startUp);
}

// The position in the list does not matter, not even the first place, but the text has to match in
// full: a second dash, a suffix or a prefix makes it an ordinary argument.
TEST_F(LaunchSequence, OnlyTheExactStartupArgumentCounts) {
    struct Case {
        std::vector<std::string> arguments;
        bool startUp;
    };
    const Case cases[] = {
        {{"Velkor", "-startup"}, true},   {{"-startup", "Velkor"}, true},   {{"Velkor", "--startup"}, false},
        {{"Velkor", "-startupX"}, false}, {{"Velkor", "x-startup"}, false}, {{"Velkor"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppDelegate::hasStartupArgument(c.arguments), c.startUp) << c.arguments.back();

    launch({"Velkor", "--startup"});
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "fetchForce"), 1);
    EXPECT_FALSE(delegate->startUp);
}

TEST_F(LaunchSequence, RegistrationRetriesTwiceFourSecondsApartThenStoresTheIdAndFiresBothTimersOnce) {
    // Replies are used up in order: the first attempt and the first retry fail in different ways,
    // and the second retry succeeds.
    registrations = {networkError(), serviceError(1001), DeviceInitResponse{"device-42", "Desk", "online"}};
    launch({"Velkor", "-startup"});
    EXPECT_EQ(registrationTimes.size(), 1u);

    testLoop().advance(4);
    EXPECT_EQ(registrationTimes.size(), 2u);
    // After two failures there is still no id, so nothing is stored before a registration
    // succeeds.
    EXPECT_FALSE(DeviceInfo::deviceID());
    testLoop().advance(4);
    ASSERT_EQ(registrationTimes.size(), 3u);
    // The clock starts at 0 and each retry waits 4 seconds after the failure before it, hence 0, 4
    // and 8.
    EXPECT_THAT(registrationTimes, ElementsAre(0.0, 4.0, 8.0));

    EXPECT_EQ(DeviceInfo::deviceID(), "device-42");
    // Both heartbeats are sent at once on success rather than after a first timer interval.
    EXPECT_EQ(eventsNamed("client_heart_beat").size(), 1u);
    EXPECT_EQ(eventsNamed("event_active_heartbeat_detection").size(), 1u);
    EXPECT_EQ(flushes, 1);
    EXPECT_TRUE(eventsNamed("bind_device_fail").empty());
}

TEST_F(LaunchSequence, RegistrationThatFailsThreeTimesReportsTheLastErrorAndKeepsTheStoredId) {
    DeviceInfo::setDeviceID("old-id");
    registrations = {networkError(), networkError(), serviceError(1001)};
    launch({"Velkor", "-startup"});
    // Eight seconds cover both retries, at 4 and at 8. The extra minute shows that no fourth
    // attempt follows.
    testLoop().advance(8);
    testLoop().advance(60);

    EXPECT_EQ(registrationTimes.size(), 3u);
    const auto failures = eventsNamed("bind_device_fail");
    ASSERT_EQ(failures.size(), 1u);
    ASSERT_TRUE(failures[0].error);
    // The first two failures are network errors, so the code 1001 proves that the last error is
    // the one reported.
    EXPECT_EQ(failures[0].error->code(), 1001);
    EXPECT_EQ(log.matching("refused").size(), 1u);
    EXPECT_EQ(DeviceInfo::deviceID(), "old-id");
    EXPECT_TRUE(eventsNamed("client_heart_beat").empty());
}

TEST_F(LaunchSequence, ReportsTheLaunchEventsAndTheLaunchAtLoginState) {
    launchAtLogin = true;
    user->isFirstLaunchApp.set(true);
    launch({"Velkor", "-startup"});

    EXPECT_EQ(eventsNamed("launch_app").size(), 1u);
    EXPECT_EQ(eventsNamed("event_device_activation").size(), 1u);
    EXPECT_FALSE(user->isFirstLaunchApp.get());
    const auto autoRun = eventsNamed("auto_run");
    ASSERT_EQ(autoRun.size(), 1u);
    ASSERT_EQ(autoRun[0].params.size(), 1u);
    EXPECT_EQ(autoRun[0].params[0].first, "enable");
    EXPECT_EQ(autoRun[0].params[0].second, ShellEventValue(true));

    // A later launch is no first launch.
    journal.clear();
    events.clear();
    // A new delegate shares the same stored user values, so it finds the first-launch mark already
    // cleared, as the next start of the program would.
    make().reportLaunchEvents();
    EXPECT_TRUE(eventsNamed("event_device_activation").empty());
}

TEST_F(LaunchSequence, RemasksAStoredPhoneNumberOnlyWhenItHasExactlyFourAsterisksInARow) {
    struct Case {
        std::string stored;
        std::optional<std::string> after;
    };
    // Remasking keeps the length: "138****5678" has 11 characters and becomes 3 digits, 6
    // asterisks and 2 digits. Numbers without a run of exactly four, such as five in a row or two
    // pairs, come back unchanged. "12****78" is too short to remask and gives nothing.
    const Case table[] = {
        {"13812345678", "13812345678"}, {"138****5678", "138******78"}, {"9****12345", "9********5"},
        {"12****78", std::nullopt},     {"1**3**5678", "1**3**5678"},   {"138*****678", "138*****678"},
    };
    for (const auto& c : table)
        EXPECT_EQ(AppDelegate::remaskedPhoneNumber(c.stored), c.after) << c.stored;

    user->phoneNumber.set("138****5678");
    make().reportLaunchEvents();
    EXPECT_EQ(user->phoneNumber.get(), "138******78");
    // A number that cannot be remasked is removed from the store, not left in its old form.
    user->phoneNumber.set("12****78");
    make().reportLaunchEvents();
    EXPECT_FALSE(user->phoneNumber.get());
}

TEST_F(LaunchSequence, FetchesTheOnlineParametersEveryTenMinutesAfterLaunch) {
    launch({"Velkor", "-startup"});
    // The launch itself creates the timer; 600 seconds are the ten minutes.
    ASSERT_NE(onlineParameters->configTimer, nullptr);
    EXPECT_TRUE(onlineParameters->configTimer->isValid());
    EXPECT_EQ(onlineParameters->configTimer->interval(), 600);
}

} // namespace
