// The remote side's lock screen, upgrades and reports end to end: the session, its room, the bridge and the engine
// stand-in against DevService and a simulated device on loopback, with the home connection receiving the service's
// pushes.

#include "Module/ControlDevice/ViewModel/QuickUnlockViewModel.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Module/Room/HomePushActions.h"
#include "tests/integration/ControlSession/ControlSessionLoopbackFixture.h"

namespace {

// Drives one control session per test and checks what the device's or service's messages do to the
// session's model, stored settings, toasts and analytics. Each test first calls startConnected(),
// then makes the device or service send something and waits for the state to change before reading
// it, because the answers arrive while the loop runs. The silent-upgrade test also opens a home
// connection and points the shared HomePushActions hooks at its session, so TearDown() undoes both
// before the base fixture ends.
class SessionUpgradeLoopbackTest : public ControlSessionLoopbackTest {
protected:
    void TearDown() override {
        if (home)
            home->closeAll();
        HomePushActions::shared() = {};
        ControlSessionLoopbackTest::TearDown();
    }
    ControlStreamerModel& model() { return manager->controlStreamerModel(); }
    // The feature levels go into the options before the device starts, so a test that needs
    // another level passes it here. The wait covers both the first picture and the RPC manager, as
    // either alone would let a test begin on a half-open session.
    void startConnected(const FeatureLevels& levels = SimDeviceOptions().featureLevels) {
        SimDeviceOptions options;
        options.featureLevels = levels;
        startDevice(options);
        startSession(inputEvents);
        ASSERT_TRUE(waitForPicture([&] { return !model().isFirstDisplay && model().pbRpcManager().isReady(); }));
    }
    // Messages the device got, by what they carry.
    [[nodiscard]] size_t received(const std::function<bool(const SimReceived&)>& which) const {
        device->sync();
        // One local list supplies both ends of the range being counted.
        const auto all = device->received();
        return size_t(std::count_if(all.begin(), all.end(), which));
    }
    // This computer's own room on the service, as the home connection created it.
    [[nodiscard]] static std::optional<std::string> ownDeviceId() {
        // The loop runs to the end, so the latest create request wins. No such request gives
        // nullopt, while a request without the header gives an empty string.
        std::optional<std::string> id;
        for (const auto& request : sharedDevService().hook().requests()) {
            if (request.path != "/api/v1/room/create")
                continue;
            auto header = request.headers.find("x-param-device-id");
            id = header == request.headers.end() ? std::string() : header->second;
        }
        return id;
    }

    std::shared_ptr<ControlEventManager> inputEvents = std::make_shared<ControlEventManager>();
    // Stays null except in the silent-upgrade test, hence the check in TearDown().
    std::shared_ptr<HomeConnectionViewModel> home;
};

TEST_F(SessionUpgradeLoopbackTest, ThePasswordUnlocksTheScreenAndAWrongOneIsRefused) {
    VexoPb_SecureDesktopState locked;
    locked.set_is_locked(true);
    locked.set_is_support_auto_logon(true);
    startConnected();
    // The password holds a quote and ends in a backslash, four characters in all, so it arrives
    // intact only if it is escaped properly on the way. The check on lastUnlockKey() below
    // compares it exactly.
    device->setUnlockPassword(std::string(R"(a"b\)"));
    device->changeLockState(locked);
    ASSERT_TRUE(
        waitFor([&] { return model().controlledScreenLockState && model().controlledScreenLockState->is_locked(); }));

    auto unlock = QuickUnlockViewModel::make(page.binding);
    unlock->controlEventManager = inputEvents;
    std::vector<bool> answers;
    // The callback is set before the code is sent so that the answer has somewhere to go. Answers
    // are appended, so the list's size tells which attempt has been answered: 1 after the wrong
    // password, 2 after the right one.
    auto attempt = [&](const std::string& password) {
        unlock->verifyUnlockCodeCallBack = [&answers](bool ok) { answers.push_back(ok); };
        unlock->sendDeviceUnlockCode(password);
        unlock->curCodeText = password;
        unlock->startDelayCheckNoReturn();
    };
    attempt("wrong");
    ASSERT_TRUE(waitFor([&] { return answers.size() == 1; }));
    EXPECT_FALSE(answers[0]);
    attempt(R"(a"b\)");
    ASSERT_TRUE(waitFor([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[1]);
    EXPECT_EQ(device->lastUnlockKey(), std::string(R"(a"b\)"));
    EXPECT_FALSE(model().controlledScreenLockState->is_locked());
    // Answered in time: no time-out sheet comes.
    testLoop().advance(25);
    // attempt() put the password here and the test never clears it, so nullopt shows that the view
    // model did.
    EXPECT_EQ(unlock->curCodeText, std::nullopt);
    unlock->destroy();
}

TEST_F(SessionUpgradeLoopbackTest, ASilentUpgradeRidesOutTheRestartAndThePushedOutcomeReconnects) {
    startConnected();
    home = HomeConnectionViewModel::make();
    ASSERT_TRUE(waitFor([&] { return home->connectionState.value() == HomeConnectionState::normal; }));
    const auto ownId = ownDeviceId();
    ASSERT_TRUE(ownId);
    // As the program wires the home connection to its open control windows.
    std::weak_ptr<ConnectManager> session = manager;
    // The hooks outlive this test's scope, so they hold the session weakly: they don't keep it
    // alive, and a closed session counts as no session for the device.
    HomePushActions::shared().hasSessionForDevice = [session](const std::string& id) {
        auto open = session.lock();
        return open && open->deviceId == id;
    };
    HomePushActions::shared().finishSilentUpgrade = [session](const std::string&, std::optional<int64_t> result) {
        if (auto open = session.lock())
            open->controlStreamerModel().silentUpgrade().haveFinishSilentUpgrade(result);
    };

    // Kept to show at the end that the session runs on a new connection, not the one from before
    // the restart.
    const uint64_t before = manager->connectionHandle();
    device->reportError(-6);
    // The session must already be ignoring connection changes when the device drops its peers
    // below.
    ASSERT_TRUE(waitFor([&] { return model().silentUpgrade().checkIsNeedIgnoreConnectAction(); }));
    EXPECT_TRUE(model().isUseSilentUpgradeLoading);
    device->restartForUpgrade(3);
    EXPECT_TRUE(device->connectedPeers().empty());
    // The dropped connection is ridden out; the device comes back on its own.
    ASSERT_TRUE(waitAdvancing([&] { return device->roomState() == ConnectionControlledRoomCreated; }, 0.5));
    // Riding out the restart must not count as a retry.
    EXPECT_EQ(model().retryTime, 0);
    EXPECT_TRUE(model().silentUpgrade().checkIsNeedIgnoreConnectAction());

    const std::string outcome =
        std::string(R"({"type":"terminal_upgrade","data":{"server_id":")") + kDevice + R"(","result":2}})";
    // The push is addressed to this computer's own room, while the payload names the remote device
    // as server_id. A result of 1 means exactly one receiver got it.
    ASSERT_EQ(DevServiceSignaling::broker()->push(*ownId, SignalBroker::Role::controlled, outcome), 1u);
    ASSERT_TRUE(waitFor([&] { return model().silentUpgrade().step() == SilentUpgradeStep::finishSilentUpgrade; }));
    EXPECT_EQ(model().silentUpgrade().finishResult, SilentUpgradeFinishResult::finishSilentUpgradeSuccess);
    ASSERT_TRUE(waitFor([&] { return !model().isUseSilentUpgradeLoading; }));
    EXPECT_NE(manager->connectionHandle(), before);
    EXPECT_EQ(analytics.named("new_upgrade_control_receive_update_finish").size(), 1u);
}

TEST_F(SessionUpgradeLoopbackTest, ADownloadedUpdateCanBePostponedAndTheAnswerReachesTheService) {
    startConnected();
    device->reportError(-8);
    ASSERT_TRUE(waitFor([&] { return model().triggerUpgrade().isCounting(); }));
    testLoop().advance(3);
    model().triggerUpgrade().sendStopUpdate();
    // The message pointer is tested before it is read, and the channel check keeps other traffic
    // out of the count.
    auto stops = [](const SimReceived& r) {
        return r.channel == QuarnChannelControl && r.message &&
               r.message->simple_action().action() == vexo_pb::SimpleAction::ACTION_TYPE_STOP_ACQUIRE_UPDATE;
    };
    ASSERT_TRUE(waitFor([&] { return received(stops) == 1; }));
    EXPECT_FALSE(model().triggerUpgrade().isCounting());

    TriggerUpgradeRequestInput input;
    input.deviceID = kDevice;
    input.extra = TriggerUpgradeRequestInput::extraFor(TriggerUpgradeChooseOptions::later);
    TriggerUpgrade::sendRequestWhenChooseOption(input);
    const std::string updatePath = std::string("/api/v1/release/trigger/").append(kDevice).append("/update");
    // Both returns must have the same type, as the lambda declares none. Nullopt means the request
    // hasn't arrived yet, which the wait below relies on.
    auto answered = [&updatePath] {
        for (const auto& request : sharedDevService().hook().requests())
            if (request.path == updatePath)
                return std::optional(request.body);
        return std::optional<std::string>();
    };
    ASSERT_TRUE(waitFor([&] { return answered().has_value(); }));
    // The extra field is itself JSON held in a string, so its inner quotes arrive escaped.
    // Choosing later is sent as updateType 2.
    EXPECT_NE(answered()->find(R"("extra":"{\"updateType\":2}")"), std::string::npos) << *answered();
}

TEST_F(SessionUpgradeLoopbackTest, TheEnginesNetworkVerdictBecomesATipAfterTheWarmUp) {
    FeatureLevels levels = SimDeviceOptions().featureLevels;
    levels.qosStat = 1;
    startConnected(levels);
    QuarnSetStatsOverrides(R"({"media":{"abnormal_analyze":"abnormal_network"}})");
    // Read once the session is connected and the verdict is set, so the time measured can't
    // include the connecting. The wait advances in steps of 0.5, so the tip may be seen slightly
    // late but must not come before kWarmUp.
    const double start = Clock::current().wallTime();
    ASSERT_TRUE(waitAdvancing([&] { return !analytics.named("show_button_kale").empty(); }, 0.5));
    EXPECT_GE(Clock::current().wallTime() - start, ConnectInfoRecordTip::kWarmUp);
    EXPECT_EQ(RecordedAnalytics::param(analytics.named("show_button_kale")[0], "type_string"), "network_poor_quality");
}

TEST_F(SessionUpgradeLoopbackTest, ReportsOfTheRemoteSideReachTheSession) {
    startConnected();
    VexoPb_ReportQosStats quality;
    quality.set_encoder_type("software");
    quality.set_video_quality(vexo_pb::VideoQuality_HD);
    device->reportQualityStats(quality);
    ASSERT_TRUE(waitFor([&] { return model().reportQosStats.has_value(); }));
    EXPECT_EQ(model().reportQosStats->encoder_type(), "software");

    device->reportError(-4);
    ASSERT_TRUE(waitFor([&] { return page.page->myToast().isShowingToast(); }));
}

TEST_F(SessionUpgradeLoopbackTest, ThePrivacyScreenFollowsTheDevicesAnswer) {
    FeatureLevels levels = SimDeviceOptions().featureLevels;
    levels.systemMetrics = 3;
    startConnected(levels);
    auto& stored = KeyValueStorageManager::shared().privateScreen;
    // The count is checked first because at() throws for a device with no stored entry.
    auto isOn = [&] { return stored.get().count(kDevice) == 1 && stored.get().at(kDevice); };
    // The session start stores the remote side's own setting first.
    ASSERT_TRUE(waitFor([&] { return stored.get().count(kDevice) == 1; }));
    ASSERT_FALSE(isOn());
    device->setPrivateScreenAnswer(1);
    model().requestPrivacyScreen(true);
    // The toast marks that the answer 1 has been handled; checking the setting earlier would pass
    // even if it were about to change.
    ASSERT_TRUE(waitAdvancing([&] { return page.page->myToast().isShowingToast(); }, 0.1));
    EXPECT_FALSE(isOn());
    // With the answer 0 the same request is granted, and only then is the setting stored as on.
    device->setPrivateScreenAnswer(0);
    model().requestPrivacyScreen(true);
    ASSERT_TRUE(waitFor(isOn));
}

} // namespace
