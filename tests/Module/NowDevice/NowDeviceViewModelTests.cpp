// The device page's model against scripted service replies and a record of the program's windows: the top zone,
// the wake-on-LAN count-down on the manual clock (also resumed by a later page), the requests and their
// analytics, the connection check and the control and file windows.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/APIError.h"
#include "Module/NowDevice/ViewModel/NowDeviceViewModel.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "tests/support/PendingReplies.h"
#include "tests/support/TestSupport.h"

#include <deque>
#include <gmock/gmock.h>
#include <set>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives NowDeviceViewModel through fake services and windows and checks what it shows, requests
// and reports. A request lands in a Pending queue and stays unanswered until the test fulfils or
// rejects it, so states between request and reply can be examined. Window calls, analytics lines,
// count-down texts and errors are gathered in separate lists of the fixture. Time comes from the
// manual clock of testLoop, and the wake start times sit in the shared SpiltHomeDeviceData, which
// has to be cleared between tests.
ParticipantsInfo controller(const std::string& client, std::int64_t type) {
    ParticipantsInfo info;
    info.clientId = client;
    info.connectTypeRaw = type;
    return info;
}

// Sets the two status fields together: only offline gives disconnected, so hasConnectByOther, for
// example, yields a connected device that carries that local status.
std::shared_ptr<DeviceModel> device(DeviceLocalStatus status, std::vector<ParticipantsInfo> controllers = {}) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = "dev-tv-01";
    d->alias = "Living Room TV";
    d->status.wrappedValue =
        status == DeviceLocalStatus::offline ? DeviceStatus::disconnected : DeviceStatus::connected;
    d->localStatus = status;
    d->participantsInfo = std::move(controllers);
    return d;
}

// Derives name and path from the id, so app("x") has the path C:/x.exe that the control window
// test expects in the launch info.
std::shared_ptr<ApplicationItemModel> app(const std::string& id) {
    auto a = std::make_shared<ApplicationItemModel>();
    a->dappId = id;
    a->name = "name-" + id;
    a->targetPath = "C:/" + id + ".exe";
    a->index = 3;
    return a;
}

class NowDeviceModelTest : public testing::Test {
protected:
    // Leftover loop work is drained before the observer and model exist, so it cannot add lines to
    // this test's lists.
    void SetUp() override {
        testLoop().drain();
        // The observer is global and captures this fixture, so TearDown has to remove it before
        // the fixture is destroyed. A line reads like "click_disconnect_newUI
        // type_string=control".
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            std::string line(id);
            for (const auto& p : params)
                line += " " + p.key.rawValue + "=" + p.value.description();
            reports.push_back(line);
        });
        model = NowDeviceViewModel::make(services(), windows());
        // Texts and results share one log, which lets a test check their relative order, such as
        // "01:59" before "<success>".
        model->wakeOnLanCountdownResult = [this](const std::string& text) { log.push_back(text); };
        model->wakeOnLanResult = [this](WakeOnLanResultType type, const std::optional<Error>&) {
            log.push_back(type == WakeOnLanResultType::success         ? "<success>"
                          : type == WakeOnLanResultType::noDeviceError ? "<noDevice>"
                                                                       : "<normal>");
        };
        model->didFinishHandler = [this] { ++finished; };
        model->dataErrorHandler = [this](const Error& error) { errors.push_back(error.description()); };
    }
    // The model goes first, while the lists its callbacks write to still exist. The shared device
    // data outlives the fixture, so a wake record left there would be seen by the next test.
    void TearDown() override {
        model.reset();
        StatisticsEvent::setReportObserver(nullptr);
        SpiltHomeDeviceData::shared().clearData();
        testLoop().drain();
    }

    // The closures capture this and look at the fixture's members when called, so a test can
    // change network or answer a queue after the model has been built.
    NowDeviceServices services() {
        NowDeviceServices s;
        s.pinnedApps = [this](const std::string& id) { return apps.push(id); };
        s.reboot = [this](const std::string& id) { return reboots.push(id); };
        s.unbind = [this](const std::string& id) { return unbinds.push(id); };
        // Both kinds of disconnection use one queue; the argument tells them apart, "dev-tv-01"
        // for all and "dev-tv-01 c2" for one controller.
        s.disconnectAll = [this](const std::string& id) { return disconnects.push(id); };
        s.disconnectOne = [this](const std::string& id, const std::string& client) {
            return disconnects.push(id + " " + client);
        };
        s.wakeOnLan = [this](const std::string& id) { return wakes.push(id); };
        s.networkReachable = [this] { return network; };
        // Wall time is read from the manual clock, so recorded start times and timer ticks advance
        // together.
        s.now = [] { return testLoop().manualClock().wallTime(); };
        s.connectAttempt = [this] { calls.push_back("client_connect_attempt"); };
        return s;
    }

    // Which windows are open is decided by openControl and openFiles, which the tests edit by
    // hand. Opening does not insert an id and closing does not erase one.
    HomeDeviceWindows windows() {
        HomeDeviceWindows w;
        // The attempt is logged even when no window is open, which is why a first launch shows
        // "focus" before "open".
        w.focusControlWindow = [this](const std::string& id) {
            calls.push_back("focus " + id);
            return openControl.count(id) > 0;
        };
        // Without an open window this returns false, logs nothing and drops didClose; otherwise
        // the callback waits in closed until the test runs it.
        w.closeControlWindow = [this](const std::string& id, std::function<void()> didClose) {
            if (!openControl.count(id))
                return false;
            calls.push_back("close " + id);
            closed = std::move(didClose);
            return true;
        };
        w.openControlWindow = [this](const ConnectDeviceInput& input, std::function<void()> didClose) {
            opened.push_back(input);
            closed = std::move(didClose);
            calls.push_back("open " + input.deviceId.value_or(""));
        };
        w.launchInControlWindow = [this](const std::string& id, const LaunchAppInfo& info) {
            calls.push_back("launch " + id + " " + info.info.dapp_id());
            return true;
        };
        // Bringing a file window forward is not logged, so its only trace is that no "open files"
        // entry follows.
        w.focusFileWindow = [this](const std::string& id) { return openFiles.count(id) > 0; };
        w.closeFileWindow = [this](const std::string& id) {
            if (!openFiles.count(id))
                return false;
            calls.push_back("close files " + id);
            return true;
        };
        // The comparison with true treats an unset forceJoin like false, so " forced" appears only
        // on an explicit take-over.
        w.openFileWindow = [this](const ConnectDeviceInput& input) {
            calls.push_back("open files " + input.deviceId.value_or("") + (input.forceJoin == true ? " forced" : ""));
        };
        return w;
    }

    // The device shown and the count-down started by an accepted wake request.
    void wakeAccepted(const std::shared_ptr<DeviceModel>& shown) {
        // The device has to be loaded first, because a wake request without a current device is
        // not sent and there would be no reply to fulfil.
        model->reloadDevice(shown);
        model->wakeOnLanCurrentDevice();
        wakes.fulfill(DataResponse<WakeOnLanReqModel>{0, "", WakeOnLanReqModel{}});
    }
    // Empties the log while returning it, so each check sees only what was added since the
    // previous one.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }
    [[nodiscard]] bool recorded() const { return SpiltHomeDeviceData::shared().wakeOnLanData.count("dev-tv-01") > 0; }

    std::shared_ptr<NowDeviceViewModel> model;
    Pending<DataResponse<ApplicationListResponse>> apps;
    Pending<DataResponse<ApplicationPinResponse>> reboots;
    Pending<BaseResponse> unbinds;
    Pending<BaseResponse> disconnects;
    Pending<DataResponse<WakeOnLanReqModel>> wakes;
    bool network = true;
    std::set<std::string> openControl;
    std::set<std::string> openFiles;
    // Holds just the latest didClose handed over, whether by opening or by closing a control
    // window.
    std::function<void()> closed;
    std::vector<ConnectDeviceInput> opened;
    std::vector<std::string> calls;
    std::vector<std::string> reports;
    std::vector<std::string> log;
    std::vector<std::string> errors;
    int finished = 0;
};

// The count-down starts at 119 seconds and loses one per second, and the start time stays in the
// shared data until it ends.
TEST_F(NowDeviceModelTest, AnAcceptedWakeCountsDownTo0AndThenShowsTheFailureNotice) {
    wakeAccepted(device(DeviceLocalStatus::offline));
    EXPECT_THAT(takeLog(), ElementsAre("01:59", "<success>", "CMD"));
    EXPECT_TRUE(recorded());
    testLoop().advance(1);
    EXPECT_THAT(takeLog(), ElementsAre("01:58"));
    // With the tick before, 118 seconds have gone, and 119 - 118 leaves "00:01".
    testLoop().advance(117);
    EXPECT_EQ(takeLog().back(), "00:01");
    testLoop().advance(1);
    // The 119th tick shows 00:00 and ends the count-down.
    EXPECT_THAT(takeLog(), ElementsAre("00:00", "", ""));
    EXPECT_TRUE(model->wakeOnLanFail);
    EXPECT_FALSE(model->isCountingDown());
    EXPECT_EQ(model->topZoneDisplayTpe, NowDeviceHomeHeaderType::wakeOnFail);
    EXPECT_FALSE(recorded());
    // Further seconds add no text, which shows that the timer stopped with the count-down and did
    // not run on below zero.
    testLoop().advance(5);
    EXPECT_THAT(takeLog(), IsEmpty());
}

// Both refusals run on the same model, so the second case also shows that a refused wake leaves
// nothing behind that blocks a new request.
TEST_F(NowDeviceModelTest, ARefusedWakeReportsItsKindAndClearsTheCardASecondLater) {
    struct Case {
        std::int64_t code;
        std::string result;
        std::string state;
    };
    for (const auto& c : {Case{2121, "<noDevice>", "1"}, Case{1100, "<normal>", "0"}}) {
        SCOPED_TRACE(c.code);
        model->reloadDevice(device(DeviceLocalStatus::offline));
        // Reloading may itself write texts or reports; both lists are emptied so that the checks
        // below cover the refusal alone.
        takeLog();
        reports.clear();
        model->wakeOnLanCurrentDevice();
        wakes.reject(APIError::make(c.code, "refused")->toError());
        EXPECT_THAT(takeLog(), ElementsAre(c.result));
        EXPECT_THAT(reports, ElementsAre("click_device_boot_send state_string=" + c.state));
        // The card is cleared by a delay of one second: nothing at 0.9, then the empty text once
        // the remaining 0.1 has passed.
        testLoop().advance(0.9);
        EXPECT_THAT(takeLog(), IsEmpty());
        testLoop().advance(0.1);
        EXPECT_THAT(takeLog(), ElementsAre(""));
        EXPECT_FALSE(model->isCountingDown());
        EXPECT_FALSE(recorded());
    }
}

// A second model knows nothing of the earlier one except the start time in the shared data. After
// 50 seconds it shows 120 - 50 = 70, "01:10"; after 121 it goes straight to the failure notice.
TEST_F(NowDeviceModelTest, ALaterPageResumesTheCountDownWhereItStands) {
    struct Case {
        double elapsed;
        std::vector<std::string> shown;
        std::vector<std::string> nextTick;
        bool failed;
    };
    const std::vector<Case> cases = {
        {50, {"01:10", "01:10"}, {"01:09"}, false},
        // In its last second the count-down resumes at 120 and ends at its next tick.
        {119.5, {"00:00", "00:00"}, {"00:00", "", ""}, true},
        {121, {""}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        auto shown = device(DeviceLocalStatus::offline);
        // Putting the start in the past imitates elapsed time without ticking the clock, so
        // fractions such as 119.5 can be set exactly.
        SpiltHomeDeviceData::shared().wakeOnLanData["dev-tv-01"] = testLoop().manualClock().wallTime() - c.elapsed;
        auto later = NowDeviceViewModel::make(services(), windows());
        later->wakeOnLanCountdownResult = [this](const std::string& text) { log.push_back(text); };
        later->reloadDevice(shown);
        takeLog();
        // Recovery works on the current device, so it has to follow reloadDevice; the log is
        // emptied between them to keep only the texts of the recovery.
        later->recoverWakeOnLanCountdown();
        EXPECT_EQ(takeLog(), c.shown);
        testLoop().advance(1);
        EXPECT_EQ(takeLog(), c.nextTick);
        EXPECT_EQ(later->wakeOnLanFail, c.failed);
        EXPECT_FALSE(later->isCountingDown() && c.failed);
        if (c.failed) {
            EXPECT_EQ(later->topZoneDisplayTpe, NowDeviceHomeHeaderType::wakeOnFail);
        }
        // The 50 second case is still counting here; left running, its timer could write into the
        // log of the next case.
        later->endWakeOnLanTimer();
    }
}

// Only the change to online ends the wait: it removes the record, sends one empty text and stops
// the ticks. Another offline reload is the expected state during a wake-up and must not restart or
// cancel it.
TEST_F(NowDeviceModelTest, ReloadingAnOnlineDeviceEndsTheCountDownAndAnOfflineOneKeepsIt) {
    wakeAccepted(device(DeviceLocalStatus::offline));
    model->reloadDevice(device(DeviceLocalStatus::offline));
    EXPECT_TRUE(model->isCountingDown());
    EXPECT_TRUE(recorded());
    EXPECT_EQ(model->topZoneDisplayTpe, NowDeviceHomeHeaderType::none);
    takeLog();
    model->reloadDevice(device(DeviceLocalStatus::online));
    EXPECT_FALSE(model->isCountingDown());
    EXPECT_FALSE(recorded());
    EXPECT_THAT(takeLog(), ElementsAre(""));
    testLoop().advance(3);
    EXPECT_THAT(takeLog(), IsEmpty());
}

// The failure flag is dropped on the online reload and does not come back when the device goes
// offline again, so an old notice is not shown for a new outage.
TEST_F(NowDeviceModelTest, AFailedWakeUpIsForgottenOnceTheDeviceIsSeenInAnotherState) {
    wakeAccepted(device(DeviceLocalStatus::offline));
    testLoop().advance(119);
    ASSERT_TRUE(model->wakeOnLanFail);
    model->reloadDevice(device(DeviceLocalStatus::online));
    model->reloadDevice(device(DeviceLocalStatus::offline));
    EXPECT_FALSE(model->wakeOnLanFail);
    EXPECT_EQ(model->topZoneDisplayTpe, NowDeviceHomeHeaderType::none);
}

// The zone depends on three inputs together. Controllers count only while the device is not
// offline, and the failure notice needs an offline device with no controllers, so offline with
// both gives none.
TEST_F(NowDeviceModelTest, TheTopZoneFollowsStatusControllersAndTheFailureNotice) {
    struct Case {
        DeviceLocalStatus status;
        bool withControllers;
        bool failed;
        NowDeviceHomeHeaderType top;
    };
    using H = NowDeviceHomeHeaderType;
    for (const auto& c : {Case{DeviceLocalStatus::online, false, false, H::none},
                          Case{DeviceLocalStatus::hasConnectByOther, true, false, H::controller},
                          Case{DeviceLocalStatus::offline, true, true, H::none},
                          Case{DeviceLocalStatus::offline, false, true, H::wakeOnFail},
                          Case{DeviceLocalStatus::offline, false, false, H::none}}) {
        SCOPED_TRACE(int(c.status));
        // The fields are set directly, bypassing reloadDevice, so that its own resetting of the
        // failure flag cannot disturb the combination under test.
        model->currentDevice = device(c.status);
        model->wakeOnLanFail = c.failed;
        model->refreshTopView(c.withControllers ? std::vector{controller("c1", 1)} : std::vector<ParticipantsInfo>{});
        EXPECT_EQ(model->topZoneDisplayTpe, c.top);
    }
    model->closeWakeOnLanFail();
    EXPECT_EQ(model->topZoneDisplayTpe, H::none);
    EXPECT_FALSE(model->wakeOnLanFail);
}

// Of types 1, 2 and 1, the report counts one controller of type 2 in content_num and two of type 1
// in content2_num. An id that is not in the list is still sent and is reported as control.
TEST_F(NowDeviceModelTest, DisconnectionsReportWhomTheyEndAndHandOnFailures) {
    model->reloadDevice(
        device(DeviceLocalStatus::hasConnectByOther, {controller("c1", 1), controller("c2", 2), controller("c3", 1)}));
    model->disconnectAll();
    model->disconnectOne("c2");
    model->disconnectOne("unknown");
    EXPECT_THAT(reports, ElementsAre("click_disconnect_all_newUI count_num=3 content_num=1 content2_num=2",
                                     "click_disconnect_newUI type_string=assistance",
                                     "click_disconnect_newUI type_string=control"));
    EXPECT_THAT(disconnects.arguments, ElementsAre("dev-tv-01", "dev-tv-01 c2", "dev-tv-01 unknown"));
    // One success and two refusals give two errors: service errors and transport errors both reach
    // dataErrorHandler, and a success does not.
    disconnects.fulfill(BaseResponse{0, ""});
    disconnects.reject(APIError::make(1100, "refused")->toError());
    disconnects.reject(Error("transport", 7, "down"));
    EXPECT_EQ(errors.size(), 2u);
}

// Each reload asks for the list again. The first reply reports its two applications; the second
// replaces the data, leaving one, without a second report.
TEST_F(NowDeviceModelTest, TheFirstPinnedListIsReportedOnce) {
    model->reloadDevice(device(DeviceLocalStatus::online));
    model->reloadDevice(device(DeviceLocalStatus::online));
    apps.fulfill(DataResponse<ApplicationListResponse>{0, "", ApplicationListResponse{{app("a"), app("b")}}});
    apps.fulfill(DataResponse<ApplicationListResponse>{0, "", ApplicationListResponse{{app("a")}}});
    EXPECT_THAT(reports, ElementsAre("show_ready_app_list_newUI count_num=2"));
    EXPECT_EQ(model->appDataSource.size(), 1u);
}

// Both conditions must hold: a missing network refuses even in the normal state, and connecting or
// error refuses even with a network.
TEST_F(NowDeviceModelTest, AConnectionStartsOnlyWithANetworkAndANormalHomeConnection) {
    struct Case {
        bool network;
        SpiltHomeConnectionState state;
        bool allowed;
    };
    for (const auto& c :
         {Case{true, SpiltHomeConnectionState::normal, true}, Case{true, SpiltHomeConnectionState::connecting, false},
          Case{true, SpiltHomeConnectionState::error, false}, Case{false, SpiltHomeConnectionState::normal, false}}) {
        network = c.network;
        EXPECT_EQ(model->checkCanStartConnect(c.state), c.allowed) << stateName(c.state);
    }
}

// Without an application the source is desktop and no launch info is sent; with one it is shortcut
// and the info carries its path.
TEST_F(NowDeviceModelTest, ControlWindowsOpenOnceAndCloseOnASecondOpening) {
    model->reloadDevice(device(DeviceLocalStatus::online));
    model->openControlWindow(nullptr, false);
    model->openControlWindow(app("x"), true);
    // Stops the test here if a window is missing, since the lines below index opened directly.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].enterSource, EnterSourceType::desktop);
    EXPECT_FALSE(opened[0].launchAppInfo);
    EXPECT_EQ(opened[1].enterSource, EnterSourceType::shortcut);
    EXPECT_EQ(opened[1].forceJoin, true);
    ASSERT_TRUE(opened[1].launchAppInfo);
    EXPECT_EQ(opened[1].launchAppInfo->info.target_path(), "C:/x.exe");
    EXPECT_EQ(opened[1].connectType, ControllerConnectRoomType::control);
    // Only a desktop session counts as a connection attempt of the analytics library.
    EXPECT_THAT(calls, ElementsAre("client_connect_attempt", "open dev-tv-01", "open dev-tv-01"));

    calls.clear();
    // The open window and the local session are both put in place by hand, as the fake windows do
    // not update either.
    openControl.insert("dev-tv-01");
    model->currentDevice->localStatus = DeviceLocalStatus::hasConnectByLocal;
    model->openControlWindow(nullptr, false);
    EXPECT_THAT(calls, ElementsAre("close dev-tv-01"));
    // Calling an empty std::function throws, so the test first makes sure that a close callback
    // was handed over.
    ASSERT_TRUE(closed);
    // The status returns to online through this callback, so the model has to pass one along when
    // it closes the window.
    closed();
    EXPECT_EQ(model->currentDevice->localStatus, DeviceLocalStatus::online);
}

// launchApp tries to focus the session first. The first call finds none and opens a window; the
// second finds one and launches inside it, so no second window appears.
TEST_F(NowDeviceModelTest, APinnedApplicationStartsInTheOpenSessionOrOpensOne) {
    model->reloadDevice(device(DeviceLocalStatus::online));
    auto pinned = app("x");
    pinned->pinedAt = 5;
    pinned->appStatus = 1;
    model->launchApp(pinned);
    openControl.insert("dev-tv-01");
    model->launchApp(pinned);
    EXPECT_THAT(calls, ElementsAre("focus dev-tv-01", "open dev-tv-01", "focus dev-tv-01", "launch dev-tv-01 x"));
    EXPECT_EQ(reports.back(), "click_home_app type_bool=true content_num=3 state_bool=false state_string=online");
}

TEST_F(NowDeviceModelTest, FileWindowsComeForwardOrOpenAndATakeOverReopensThem) {
    model->reloadDevice(device(DeviceLocalStatus::online));
    model->presentFileTransferWindow();
    // The id is added by hand, so the second presentation finds a window to bring forward and adds
    // no entry to calls.
    openFiles.insert("dev-tv-01");
    model->presentFileTransferWindow();
    model->openFileTransferWindow(true);
    EXPECT_THAT(calls, ElementsAre("open files dev-tv-01", "close files dev-tv-01"));
}

// The id is passed in, so no device needs to be loaded. The accepted removal closes the control
// window once, and the refused one goes to the error handler.
TEST_F(NowDeviceModelTest, ARemovedDeviceLosesItsControlWindowAndARefusalIsShown) {
    openControl.insert("dev-tv-01");
    model->requestDeleteDevice("dev-tv-01");
    model->requestDeleteDevice("dev-tv-01");
    unbinds.fulfill(BaseResponse{0, ""});
    EXPECT_THAT(calls, ElementsAre("close dev-tv-01"));
    unbinds.reject(APIError::make(1100, "refused")->toError());
    EXPECT_EQ(errors.size(), 1u);
}

// No reloadDevice comes first, so each action has to return early on the missing device, before it
// queues a request, touches a window or counts a connection attempt.
TEST_F(NowDeviceModelTest, RequestsWithoutADeviceAreNotSent) {
    model->rebootDeviceAction();
    model->disconnectAll();
    model->disconnectOne("c1");
    model->wakeOnLanCurrentDevice();
    model->openControlWindow(nullptr, false);
    model->presentFileTransferWindow();
    model->recoverWakeOnLanCountdown();
    EXPECT_TRUE(reboots.arguments.empty() && disconnects.arguments.empty() && wakes.arguments.empty());
    EXPECT_THAT(calls, IsEmpty());
}

} // namespace
