// Upgrades of the remote side in a session: the silent upgrade's overlay, count-down, outcome and reconnect; the
// triggered upgrade's top toast, postponing and question.

#include "tests/Module/ControlDevice/ControlSessionFixture.h"

namespace {

using ::testing::ElementsAre;

VexoPb_Message reportError(int32_t code) {
    VexoPb_Message message;
    message.mutable_report_error()->set_error_code(code);
    return message;
}

class UpgradeTest : public ControlSessionTest {
protected:
    void SetUp() override {
        ControlSessionTest::SetUp();
        makeManager();
        connect();
    }
    // A fresh session with a fresh window.
    void restart() {
        TearDown();
        window = std::make_shared<RecordingWindow>();
        events = std::make_shared<RecordingEvents>();
        SetUp();
    }
    void report(int32_t code) { model().didReceivePbMessage(SentProtoBufMessageChannel::text, reportError(code)); }
    [[nodiscard]] std::vector<int> countDowns() const {
        std::vector<int> shown;
        for (const auto& value : window->countDowns)
            shown.push_back(value.value_or(-99));
        return shown;
    }
    // The stop-acquire-update actions that went out on the control channel.
    [[nodiscard]] size_t stopsSent() const {
        size_t stops = 0;
        for (const auto& bytes : events->controlSent) {
            VexoPb_Message message;
            if (message.ParseFromString(bytes) &&
                message.simple_action().action() == vexo_pb::SimpleAction::ACTION_TYPE_STOP_ACQUIRE_UPDATE)
                ++stops;
        }
        return stops;
    }
};

TEST_F(UpgradeTest, ASilentUpgradeCountsDownIgnoresFailuresAndReconnectsWithItsOutcome) {
    struct Case {
        const char* name;
        std::optional<double> outcomeAt;
        std::optional<int64_t> result;
        SilentUpgradeFinishResult expected;
        const char* text;
        std::vector<int> countDowns;
    };
    const std::vector<Case> cases = {
        {"success at 5 s",
         5.0,
         2,
         SilentUpgradeFinishResult::finishSilentUpgradeSuccess,
         "SilentUpgrade.success",
         {19, 18, 17, 16, 15, -99}},
        {"failure",
         2.5,
         1,
         SilentUpgradeFinishResult::finishSilentUpgradeFailed,
         "SilentUpgrade.defeated",
         {19, 18, -99}},
        {"an old remote side", 1.5, 7, SilentUpgradeFinishResult::unknown, "SilentUpgrade.universal", {19, -99}},
        {"no result", 1.5, std::nullopt, SilentUpgradeFinishResult::unknown, "SilentUpgrade.universal", {19, -99}},
        {"nothing in 20 s",
         std::nullopt,
         std::nullopt,
         SilentUpgradeFinishResult::finishSilentUpgradeTimeout,
         "SilentUpgrade.universal",
         {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, -99}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const uint64_t before = manager->connectionHandle();
        const size_t requests = service.requests.size();
        report(-6);
        EXPECT_TRUE(window->overlayShown);
        EXPECT_EQ(model().silentUpgradeHandle, before);
        // The restart drops the connection; nothing reconnects while the upgrade runs.
        engine().controllerPeerState(handle(), 6, 0);
        engine().controllerRoomState(handle(), 3, 0);
        settle();
        EXPECT_EQ(model().retryTime, 0);
        EXPECT_EQ(service.requests.size(), requests);
        if (c.outcomeAt) {
            testLoop().advance(*c.outcomeAt);
            model().silentUpgrade().haveFinishSilentUpgrade(c.result);
        }
        testLoop().advance(21 - c.outcomeAt.value_or(0));
        settle();
        EXPECT_EQ(countDowns(), c.countDowns);
        EXPECT_EQ(window->overlayResult, c.expected);
        EXPECT_EQ(model().retryTime, 1);
        // A new attempt logs in again.
        EXPECT_EQ(service.requests.size(), requests + 1);
        EXPECT_EQ(window->overlayTexts.back(), LocalizedTable::text(c.text));
        // Frames of the connection the upgrade began in keep the overlay; the new connection's first one ends it.
        model().streamerFrameChange(0, 0, 0, 0, {}, before);
        EXPECT_TRUE(window->overlayShown);
        model().streamerFrameChange(0, 0, 0, 0, {}, before + 1);
        EXPECT_FALSE(window->overlayShown);
        EXPECT_FALSE(model().isUseSilentUpgradeLoading);
        // An outcome after the end changes nothing.
        model().silentUpgrade().haveFinishSilentUpgrade(2);
        EXPECT_EQ(window->overlayResult, std::nullopt);
    }
}

TEST_F(UpgradeTest, TheFinishEventCarriesTheUpgradesDuration) {
    report(-6);
    testLoop().advance(5);
    model().silentUpgrade().haveFinishSilentUpgrade(2);
    const auto start = analytics.named("new_upgrade_control_receive_update_start");
    const auto finish = analytics.named("new_upgrade_control_receive_update_finish");
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(finish[0], "duration"), "5.00");
    const std::string startTime = RecordedAnalytics::param(start[0], "duration");
    EXPECT_NEAR(std::stod(startTime), Clock::current().wallTime() - 5, 0.01);
    EXPECT_EQ(startTime.size() - startTime.find('.'), 3u);
}

TEST_F(UpgradeTest, ASecondRequestDuringAnUpgradeAndAnOutcomeWithoutOneChangeNothing) {
    model().silentUpgrade().haveFinishSilentUpgrade(2);
    EXPECT_EQ(model().silentUpgrade().step(), SilentUpgradeStep::unknown);
    report(-6);
    testLoop().advance(3);
    report(-6);
    EXPECT_EQ(window->count("showSilentUpgradeLoading"), 1u);
    EXPECT_EQ(analytics.named("new_upgrade_control_receive_update_start").size(), 1u);
    EXPECT_EQ(model().silentUpgrade().currentCountDown, 3);
}

TEST_F(UpgradeTest, ANewStartDropsThePreviousRunsPendingTick) {
    report(-6);
    testLoop().advance(0.5);
    model().silentUpgrade().haveFinishSilentUpgrade(2);
    testLoop().advance(0.1);
    settle();
    report(-6);
    testLoop().advance(0.5);
    // The old run's tick fell due at 1 s: it does not count for the new run.
    EXPECT_EQ(model().silentUpgrade().currentCountDown, 0);
    testLoop().advance(0.5);
    EXPECT_EQ(model().silentUpgrade().currentCountDown, 1);
}

TEST_F(UpgradeTest, ClosingTheWindowStopsTheCountDownAndNothingReconnectsAfterwards) {
    report(-6);
    testLoop().advance(3);
    manager->removeSelfAndTerminal(false);
    settle();
    const size_t shown = window->countDowns.size();
    const size_t requests = service.requests.size();
    testLoop().advance(30);
    model().silentUpgrade().haveFinishSilentUpgrade(2);
    settle();
    EXPECT_EQ(window->countDowns.size(), shown);
    EXPECT_EQ(service.requests.size(), requests);
}

TEST_F(UpgradeTest, ADownloadedUpdateCountsDownTenSecondsInTheTopToast) {
    report(-8);
    ASSERT_EQ(window->topToasts.size(), 1u);
    auto toast = window->topToasts[0];
    EXPECT_THAT(toast->titles, ElementsAre(LocalizedTable::formatted("Control.Trigger.Upgrade.Top.Toast.title", "9")));
    testLoop().advance(1);
    report(-8);
    EXPECT_EQ(window->topToasts.size(), 1u);
    testLoop().advance(8);
    EXPECT_EQ(toast->titles.size(), 10u);
    EXPECT_EQ(toast->titles.back(), LocalizedTable::formatted("Control.Trigger.Upgrade.Top.Toast.title", "0"));
    EXPECT_FALSE(toast->removed);
    testLoop().advance(1);
    EXPECT_TRUE(toast->removed);
    EXPECT_EQ(stopsSent(), 0u);
    // A later report counts from 9 again in a fresh toast.
    report(-8);
    ASSERT_EQ(window->topToasts.size(), 2u);
    EXPECT_THAT(window->topToasts[1]->titles,
                ElementsAre(LocalizedTable::formatted("Control.Trigger.Upgrade.Top.Toast.title", "9")));
}

TEST_F(UpgradeTest, PostponingSendsOneStopOnTheControlChannelAndEndsTheCountDown) {
    report(-8);
    testLoop().advance(3);
    window->topToasts[0]->pressLater();
    EXPECT_EQ(stopsSent(), 1u);
    EXPECT_FALSE(model().triggerUpgrade().isCounting());
    const size_t titles = window->topToasts[0]->titles.size();
    testLoop().advance(10);
    EXPECT_EQ(window->topToasts[0]->titles.size(), titles);
    EXPECT_EQ(stopsSent(), 1u);
}

TEST_F(UpgradeTest, ClosingTheToastOnlyStopsTheCountDown) {
    report(-8);
    window->topToasts[0]->pressClose();
    EXPECT_FALSE(model().triggerUpgrade().isCounting());
    EXPECT_EQ(stopsSent(), 0u);
}

TEST_F(UpgradeTest, TheQuestionsTextsFollowTheirSource) {
    struct Case {
        int source;
        const char* title;
        const char* message;
    };
    for (const Case& c :
         {Case{0, "Control.Trigger.Upgrade.Alert.title", "Control.Trigger.Upgrade.Alert.message"},
          Case{1, "Control.Trigger.Filetransfer.Resume.Update.Alert.title",
               "Control.Trigger.Filetransfer.Resume.Update.Alert.message"},
          Case{3, "Control.Trigger.Common.Update.Alert.title", "Control.Trigger.Common.Update.Alert.message"}}) {
        model().showPopUpWhenControlledVersionIsLow(c.source);
        EXPECT_EQ(window->upgradeQuestions.back(),
                  LocalizedTable::text(c.title) + "|" + LocalizedTable::text(c.message));
    }
    EXPECT_EQ(TriggerUpgradeRequestInput::extraFor(TriggerUpgradeChooseOptions::later), R"({"updateType":2})");
    EXPECT_EQ(TriggerUpgradeRequestInput::extraFor(TriggerUpgradeChooseOptions::now), R"({"updateType":1})");
}

TEST_F(UpgradeTest, AnAssistanceSessionIsNotAskedAboutUpgrades) {
    TearDown();
    window = std::make_shared<RecordingWindow>();
    ControlSessionTest::SetUp();
    room = ControllerConnectRoom::make("device-2", ControllerConnectRoomType::assist, std::nullopt);
    makeManager("device-2");
    model().showPopUpWhenControlledVersionIsLow(2);
    EXPECT_TRUE(window->upgradeQuestions.empty());
    EXPECT_THAT(window->toasts, ElementsAre(LocalizedTable::text("Assistance.noSupport")));
}

} // namespace
