// The ten-minute follow-up of a wake-up, driven by the manual clock and by device-list refreshes of the home's
// shared device data, observed through the analytics it reports.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/NowDevice/ViewModel/WakeOnLanTrackTask.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Follows a wake-up for ten minutes and compares the analytics lines it produces. The fixture
// starts a wake-up in its own SpiltHomeDeviceData, moves the manual clock and feeds in device
// lists, while WakeEvents collects the matching reports. Marks fall at two, five and ten minutes,
// and each reports whether the device was online. Once it comes online, the marks still open are
// reported at once together with the time it took.
const char* kDevice = "dev-tv-01";

// The wake-up events reported while it exists, one line each: id, then key=value of each parameter.
struct WakeEvents {
    std::vector<std::string> lines;
    // The global observer captures this, so it is removed in the destructor and only one such
    // object can listen at a time.
    WakeEvents() {
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            // Other analytics events pass through the same observer and would upset the exact
            // comparisons.
            if (id != "click_device_boot_send" && id != "control_boot_online_time")
                return;
            std::string line(id);
            for (const auto& p : params)
                line += " " + p.key.rawValue + "=" + p.value.description();
            lines.push_back(line);
        });
    }
    ~WakeEvents() { StatisticsEvent::setReportObserver(nullptr); }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// The members are public because the edge cases reach them through a WakeOnLanTrackTaskTest
// reference from a derived test class, which protected access would not allow.
class WakeOnLanTrackTaskTest : public testing::Test {
public:
    void SetUp() override { testLoop().drain(); }
    void TearDown() override {
        data.clearData();
        testLoop().drain();
    }

    // A refresh of the device list in which the device is online or not.
    void refresh(bool online) {
        auto device = std::make_shared<DeviceModel>();
        device->deviceID = kDevice;
        device->alias = "Living Room TV";
        device->platform = 5;
        device->status.wrappedValue = online ? DeviceStatus::connected : DeviceStatus::disconnected;
        DevicesResponse reply;
        reply.bindedDevices = {device};
        data.applyDeviceList(reply);
        testLoop().drain();
    }
    // The default reply has router_wol false and one assisting device, matching the defaults of
    // boot. Passing nullopt stands for a wake-up without a result record.
    void startWakeUp(std::optional<WakeOnLanReqModel> model = WakeOnLanReqModel{false, false, std::nullopt,
                                                                                std::nullopt, 1}) {
        auto device = std::make_shared<DeviceModel>();
        device->deviceID = kDevice;
        data.updateWakeOnLanRecord(device, testLoop().manualClock().wallTime(), std::move(model));
    }
    // Whole minutes of ticks.
    static void minutes(int count) {
        for (int i = 0; i < count; ++i)
            testLoop().advance(60);
    }
    // Requires an earlier startWakeUp, since at throws when the map has no task for the device; a
    // task that has ended can still be read here.
    WakeOnLanTrackTask& task() { return *data.wakeOnLanTrackTaskMap.at(kDevice); }

    // A local instance, not the shared one. Being declared before events, it is destroyed after
    // the observer is gone.
    SpiltHomeDeviceData data;
    WakeEvents events;
};

// Builds the expected line. The states are 3, 5 and 7 for online at the two, five and ten minute
// marks, and 4, 6 and 8 for offline.
std::string boot(const std::string& state, const std::string& type = "client_wol", const std::string& model = "",
                 int assist = 1, bool sameNetwork = false) {
    return "click_device_boot_send state_string=" + state + " type_bool=" + (sameNetwork ? "true" : "false") +
           " type_string=" + type + " content_string=" + model + " content_num=" + std::to_string(assist);
}

TEST_F(WakeOnLanTrackTaskTest, ADeviceOnlineAfterThreeMinutesReportsTheTwoMinuteMarkOfflineAndTheRestOnline) {
    refresh(false);
    startWakeUp();
    minutes(1);
    EXPECT_THAT(events.take(), IsEmpty());
    minutes(1);
    EXPECT_THAT(events.take(), ElementsAre(boot("4")));
    minutes(1);
    EXPECT_THAT(events.take(), IsEmpty());

    // The two minute mark was already reported offline, so only 5 and 7 follow, with 3 x 60 = 180
    // seconds as the online time.
    refresh(true);
    EXPECT_THAT(events.take(),
                ElementsAre(boot("5"), boot("7"), "control_boot_online_time content_string=180 type_bool=false"));
    EXPECT_TRUE(task().hasEnded());
    EXPECT_FALSE(data.wakeOnLanData.contains(kDevice));
    minutes(10);
    refresh(true);
    EXPECT_THAT(events.take(), IsEmpty());
}

TEST_F(WakeOnLanTrackTaskTest, ADeviceThatNeverComesOnlineIsReportedOfflineAtTwoFiveAndTenMinutes) {
    refresh(false);
    startWakeUp(WakeOnLanReqModel{true, true, "mesh", "AX-3000", 3});
    std::vector<std::string> seen;
    // Runs two minutes past the last mark to show that nothing follows it.
    for (int minute = 1; minute <= 12; ++minute) {
        minutes(1);
        for (const auto& line : events.take())
            seen.push_back(std::to_string(minute) + ": " + line);
    }
    EXPECT_THAT(seen, ElementsAre("2: " + boot("4", "router_wol", "AX-3000", 3, true),
                                  "5: " + boot("6", "router_wol", "AX-3000", 3, true),
                                  "10: " + boot("8", "router_wol", "AX-3000", 3, true)));
    EXPECT_TRUE(task().hasEnded());
    // No timer may stay behind once the ten minute mark has been reported.
    EXPECT_EQ(testLoop().pendingTimers(), 0u);
}

TEST_F(WakeOnLanTrackTaskTest, EdgeCasesOfTheFollowUp) {
    struct Case {
        const char* name;
        std::function<void(WakeOnLanTrackTaskTest&)> run;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"online within two minutes: every mark online",
         [](WakeOnLanTrackTaskTest& t) {
             t.refresh(false);
             t.startWakeUp();
             testLoop().advance(90);
             t.refresh(true);
         },
         {boot("3"), boot("5"), boot("7"), "control_boot_online_time content_string=90 type_bool=false"}},
        {"the first tick after eleven minutes reports only the last mark",
         [](WakeOnLanTrackTaskTest& t) {
             t.refresh(false);
             t.startWakeUp();
             // Moves the start back 600 seconds, so the next minute tick sees 660 elapsed. All
             // marks are then overdue, and only the last is reported.
             t.task().wakeOnlanDate -= 600;
             minutes(1);
         },
         {boot("8")}},
        {"without a result record nothing is ever reported",
         [](WakeOnLanTrackTaskTest& t) {
             t.refresh(false);
             t.startWakeUp(std::nullopt);
             minutes(3);
             t.refresh(true);
             minutes(8);
         },
         {}},
        {"a mark waits while the list has no such device",
         [](WakeOnLanTrackTaskTest& t) {
             // No list has arrived at two minutes, so the mark stays open and is reported on the
             // minute after the refresh.
             t.startWakeUp();
             minutes(2);
             t.refresh(false);
             minutes(1);
         },
         {boot("4")}},
        {"a second wake-up replaces the first, which says nothing more",
         [](WakeOnLanTrackTaskTest& t) {
             t.refresh(false);
             t.startWakeUp();
             minutes(1);
             // The second wake-up reaches its own two minute mark at minute three. If the first
             // were still alive, a second "4" line would appear.
             t.startWakeUp();
             minutes(2);
         },
         {boot("4")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(*this);
        EXPECT_EQ(events.take(), c.expected);
        // All cases share one fixture, so the list and task are removed; the case that needs a
        // list without the device would otherwise find the earlier one.
        data.clearData();
        testLoop().drain();
    }
}

} // namespace
