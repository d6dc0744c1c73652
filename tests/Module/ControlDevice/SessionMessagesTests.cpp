// The session after the echo answer and the messages of the peer: saved settings once both levels and a screen
// list are known, the once-per-connection queries, the remote settings, the lock state, the screen list, quality
// reports and error reports.

#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Platform/Clock.h"
#include "Platform/NotificationCenter.h"
#include "Platform/NotificationToken.h"
#include "tests/Module/ControlDevice/ControlSessionFixture.h"

#include <cmath>

namespace {

using ::testing::ElementsAre;

// The defaults describe a peer with all three levels at 0, so a test names only the levels that it
// needs.
VexoPb_FeatureFlag levels(int32_t captureSetting = 0, int32_t systemMetrics = 0, int32_t simpleAction = 0) {
    VexoPb_FeatureFlag flag;
    flag.set_ff_capture_setting(captureSetting);
    flag.set_ff_system_metrics(systemMetrics);
    flag.set_ff_simple_action(simpleAction);
    return flag;
}

// The selected id is sent as given, even when it isn't in the list; the fallback test relies on
// that. All screens have the same resolution, so only the ids tell them apart.
VexoPb_Message screenList(std::vector<int32_t> ids, int32_t selected) {
    VexoPb_Message message;
    auto* screens = message.mutable_screens();
    for (int32_t id : ids) {
        auto* screen = screens->add_screens();
        screen->set_id(id);
        screen->mutable_current_resolution()->set_width(1920);
        screen->mutable_current_resolution()->set_height(1080);
    }
    screens->set_current_screen_id(selected);
    return message;
}

// Automatic logon is on by default, because without it a locked screen leads to no action on the
// page.
VexoPb_Message lockState(bool locked, bool autoLogon = true) {
    VexoPb_Message message;
    auto* state = message.mutable_system_state_change()->mutable_sd_state();
    state->set_is_locked(locked);
    state->set_is_support_auto_logon(autoLogon);
    return message;
}

// The default action is the desktop capture, for which the codes -4 and -5 take effect. With
// another action the same code may be ignored.
VexoPb_Message reportError(int32_t code,
                           vexo_pb::ReportError::Action action = vexo_pb::ReportError::RE_ACTION_CAPTURE_DESKTOP,
                           std::string text = {}) {
    VexoPb_Message message;
    auto* report = message.mutable_report_error();
    report->set_error_code(code);
    report->set_action(action);
    report->set_error_msg(std::move(text));
    return message;
}

class SessionMessagesTest : public ControlSessionTest {
protected:
    // The session is built here but not connected; tests that depend on calls through the engine
    // call connect() themselves.
    void SetUp() override {
        ControlSessionTest::SetUp();
        makeManager();
    }
    // What went out on the text channel through the input-event manager, decoded.
    [[nodiscard]] std::vector<VexoPb_Message> textMessages() const {
        // Bytes that don't parse are left out, so the tests count decoded messages and not raw
        // sends. Calls made through the engine don't appear here.
        std::vector<VexoPb_Message> found;
        for (const auto& bytes : events->textSent) {
            VexoPb_Message message;
            if (message.ParseFromString(bytes))
                found.push_back(message);
        }
        return found;
    }
    [[nodiscard]] size_t sentCount(VexoPb_Message::WhichCase which) const {
        const auto all = textMessages();
        return size_t(
            std::count_if(all.begin(), all.end(), [which](const auto& m) { return m.which_case() == which; }));
    }
    // Feeds a decoded message to the session as if it had arrived on the given channel, so a test
    // can also choose the wrong one.
    void receive(SentProtoBufMessageChannel channel, const VexoPb_Message& message) {
        model().didReceivePbMessage(channel, message);
    }
    void receiveText(const VexoPb_Message& message) { receive(SentProtoBufMessageChannel::text, message); }
};

TEST_F(SessionMessagesTest, SavedSettingsGoOutOnceBothTheLevelsAndAScreenListAreKnown) {
    // Echo first: nothing until the list arrives, then the plain configuration on the text channel.
    model().handleEchoResponse(levels());
    // The levels alone are not enough: without a screen list the configuration has to wait.
    EXPECT_EQ(sentCount(VexoPb_Message::kCaptureConfig), 0u);
    receiveText(screenList({1, 2}, 2));
    EXPECT_EQ(sentCount(VexoPb_Message::kCaptureConfig), 1u);
    EXPECT_EQ(manager->currentScreenInfo->screenId, 2);
    EXPECT_EQ(window->tabsSelected, 2);
    EXPECT_EQ(window->mouseResolution, (ControlDeviceWindowing::Size{1920, 1080}));
    // A second list of the same connection sends nothing; the first after a reconnect does.
    receiveText(screenList({1, 2}, 1));
    EXPECT_EQ(sentCount(VexoPb_Message::kCaptureConfig), 1u);
    // The reconnect clears the once-per-connection mark, so the next list sends the configuration
    // again, here without a new echo.
    model().startReconnect();
    receiveText(screenList({1, 2}, 1));
    EXPECT_EQ(sentCount(VexoPb_Message::kCaptureConfig), 2u);
    // The analytics event isn't limited to once per connection: three lists give three events, the
    // first with a count of 2.
    ASSERT_EQ(analytics.named("show_screen_list").size(), 3u);
    EXPECT_EQ(RecordedAnalytics::param(analytics.named("show_screen_list")[0], "count_num"), "2");
}

TEST_F(SessionMessagesTest, AListBeforeTheEchoIsSentByTheEchoAsACallAtNewerLevels) {
    connect();
    receiveText(screenList({1}, 1));
    EXPECT_EQ(sentCount(VexoPb_Message::kCaptureConfig), 0u);
    // The number of calls so far is kept, so that only calls made after the echo are searched.
    const size_t before = engine().calls("sendControlData").size();
    model().handleEchoResponse(levels(5));
    settle();
    // At capture level 5 the settings go out as an RPC request through the engine, so the plain
    // message on the text channel must not appear as well.
    EXPECT_EQ(sentCount(VexoPb_Message::kCaptureConfig), 0u);
    bool called = false;
    const auto calls = engine().calls("sendControlData");
    for (size_t i = before; i < calls.size(); ++i) {
        VexoPb_Message message;
        // The parse comes first in the condition, so the request is only looked at in bytes that
        // were decoded. One match among the new calls is enough.
        called |= message.ParseFromString(calls[i].bytes) && message.rpc_request().has_capture_setting();
    }
    EXPECT_TRUE(called);
    EXPECT_EQ(window->count("scaleNew"), 1u);
    EXPECT_EQ(window->count("gamePadConnectToAll"), 1u);
}

TEST_F(SessionMessagesTest, MetricsAndLockQueriesGoOncePerConnection) {
    model().handleEchoResponse(levels());
    // A second echo on the same connection must not repeat the queries, so both counts stay at 1.
    model().handleEchoResponse(levels());
    EXPECT_EQ(sentCount(VexoPb_Message::kSystemMetrics), 1u);
    EXPECT_EQ(sentCount(VexoPb_Message::kQuerySystemState), 1u);
    const auto sent = textMessages();
    const auto metrics = std::find_if(sent.begin(), sent.end(), [](const auto& m) { return m.has_system_metrics(); });
    ASSERT_NE(metrics, sent.end());
    EXPECT_THAT(metrics->system_metrics().metrics(),
                ElementsAre(vexo_pb::SystemMetrics::METRIC_GENERAL, vexo_pb::SystemMetrics::METRIC_SETTING));
    const auto query = std::find_if(sent.begin(), sent.end(), [](const auto& m) { return m.has_query_system_state(); });
    EXPECT_EQ(query->query_system_state().id(), vexo_pb::QuerySystemState::SS_ID_SECURE_DESKTOP_STATE);
    // An absent level list counts as all levels 0: the older scale choices.
    EXPECT_EQ(window->count("scaleLow"), 2u);

    model().startReconnect();
    model().handleEchoResponse(levels());
    // After a reconnect both queries are due again, which takes the counts from 1 to 2.
    EXPECT_EQ(sentCount(VexoPb_Message::kSystemMetrics), 2u);
    EXPECT_EQ(sentCount(VexoPb_Message::kQuerySystemState), 2u);
    // A known lock state survives the reconnect and is not asked for again.
    receive(SentProtoBufMessageChannel::control, lockState(false));
    model().startReconnect();
    model().handleEchoResponse(levels());
    EXPECT_EQ(sentCount(VexoPb_Message::kQuerySystemState), 2u);
}

TEST_F(SessionMessagesTest, TheRemoteSettingsAreStoredAsTheLevelsAllow) {
    // An empty mute or restore means that the stored value must not be touched. The other two are
    // plain flags, because the session stores a value for them in all of these cases.
    struct Case {
        const char* name;
        std::optional<VexoPb_FeatureFlag> flags;
        bool hasSetting;
        // mute, restore, autoLock, privateScreen; nothing: left as it was.
        std::optional<bool> mute, restore;
        bool autoLock, privateScreen;
    };
    // Mute and restore are stored once the metrics level is above 0. Auto-lock needs a
    // simple-action level of 2; at 1 it is stored as false although the peer sent true. The
    // privacy screen is stored as false at metrics level 1 and as true at 3. With levels allowed
    // but no setting in the message, all four become false.
    const std::vector<Case> cases = {
        {"all levels", levels(0, 3, 2), true, true, true, true, true},
        {"auto-lock unknown to the peer", levels(0, 3, 1), true, true, true, false, true},
        {"no privacy screen level", levels(0, 1, 2), true, true, true, true, false},
        {"setting absent", levels(0, 3, 2), false, false, false, false, false},
        {"levels at 0", levels(), true, std::nullopt, std::nullopt, false, false},
    };
    auto& storage = KeyValueStorageManager::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Mute and restore start as true, so an untouched value can be told from one that was
        // overwritten with false. The other two start empty, so at() below throws unless an entry
        // was really written.
        storage.muteController.set({{"device-1", true}});
        storage.restoreVoiceController.set({{"device-1", true}});
        storage.autoLock.set({});
        storage.privateScreen.set({});
        if (c.flags)
            model().pbRpcManager().channelDidReady(*c.flags);
        VexoPb_Message message;
        auto* metrics = message.mutable_system_metrics();
        metrics->add_metrics(vexo_pb::SystemMetrics::METRIC_GENERAL);
        // A further metric value stands between the two named ones; the setting listed after it
        // must still be handled.
        metrics->add_metrics(vexo_pb::SystemMetrics::Metric(9));
        metrics->add_metrics(vexo_pb::SystemMetrics::METRIC_SETTING);
        // The metric list names the setting even when the setting itself is missing, which is the
        // "setting absent" case.
        if (c.hasSetting) {
            auto* setting = metrics->mutable_setting();
            setting->set_keep_mute(true);
            setting->set_auto_lock(true);
            setting->set_private_screen(true);
        }
        receiveText(message);
        // For an empty expectation the seeded true must still be there.
        EXPECT_EQ(storage.muteController.get().at("device-1"), c.mute.value_or(true));
        EXPECT_EQ(storage.restoreVoiceController.get().at("device-1"), c.restore.value_or(true));
        EXPECT_EQ(storage.autoLock.get().at("device-1"), c.autoLock);
        EXPECT_EQ(storage.privateScreen.get().at("device-1"), c.privateScreen);
    }
}

// The mute itself is stored as usual, but the permanent flag turns off the restore, which an
// ordinary mute at this level would set to true.
TEST_F(SessionMessagesTest, APermanentMuteIsNotRestored) {
    model().pbRpcManager().channelDidReady(levels(0, 1));
    VexoPb_Message message;
    message.mutable_system_metrics()->add_metrics(vexo_pb::SystemMetrics::METRIC_SETTING);
    message.mutable_system_metrics()->mutable_setting()->set_keep_mute(true);
    message.mutable_system_metrics()->mutable_setting()->set_mute_permanent(true);
    receiveText(message);
    EXPECT_TRUE(KeyValueStorageManager::shared().muteController.get().at("device-1"));
    EXPECT_FALSE(KeyValueStorageManager::shared().restoreVoiceController.get().at("device-1"));
}

TEST_F(SessionMessagesTest, ALockedScreenWaitsForTheEchoAndIsUnlockedOncePerConnection) {
    KeyValueStorageManager::shared().hasShowQuickUnlockGuide.set(true);
    connect();
    receive(SentProtoBufMessageChannel::control, lockState(true));
    // The lock report came before the echo answer, so it is only remembered; the echo then
    // triggers the unlock.
    EXPECT_EQ(window->count("autoUnlockDevice"), 0u);
    model().handleEchoResponse(levels());
    EXPECT_EQ(window->count("autoUnlockDevice"), 1u);
    // The state is already known from the report, so the echo has no reason to ask for it.
    EXPECT_EQ(sentCount(VexoPb_Message::kQuerySystemState), 0u);

    // The known state is acted on by the next connection's echo; later locked reports only show the bar.
    model().startReconnect();
    model().handleEchoResponse(levels());
    // The echo before this has used up the one unlock of the second connection. Each of these two
    // calls therefore only shows the bar, which makes two unlocks and two bar calls in all.
    model().handleScreenLockStateAfterPBReady();
    model().handleScreenLockStateAfterPBReady();
    EXPECT_EQ(window->count("autoUnlockDevice"), 2u);
    EXPECT_EQ(window->count("showUnlockBarOrGuide"), 2u);
}

TEST_F(SessionMessagesTest, LockReportsOnThePage) {
    // The calls are those the page must receive, in order; an empty list means that a locked
    // report changes nothing on the page.
    struct Case {
        const char* name;
        bool guideSeen;
        ControlDeviceWindowing::RoomKind kind;
        bool autoLogon;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"first use shows the guide", false, ControlDeviceWindowing::RoomKind::control, true, {"showUnlockBarOrGuide"}},
        {"assistance changes nothing", true, ControlDeviceWindowing::RoomKind::assist, true, {}},
        {"no automatic logon", true, ControlDeviceWindowing::RoomKind::control, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueStorageManager::shared().quickUnlockGuide.set(c.guideSeen);
        window->kind = c.kind;
        // The window is shared by all cases, so the calls of the previous case have to be removed.
        window->pageCalls.clear();
        // Armed again for each case. Otherwise a flag used up earlier could explain why nothing
        // was called.
        model().isFirstAutoLock = true;
        model().controlledScreenLockState = lockState(true, c.autoLogon).system_state_change().sd_state();
        model().handleScreenLockStateAfterPBReady();
        EXPECT_EQ(std::vector<std::string>(window->pageCalls.begin(), window->pageCalls.end()), c.calls);
    }
}

TEST_F(SessionMessagesTest, AnUnlockedReportIsPostedForThisSessionOnly) {
    std::vector<const void*> objects;
    // The observer has no object filter, so it would also see a post meant for another session.
    // The single expected entry proves that one post was made and that it carried this window's
    // object.
    auto token = NotificationCenter::defaultCenter().observe(
        "didScreenUnlockNotification", nullptr, nullptr, [&](const Notification& n) { objects.push_back(n.object); });
    model().controlledScreenLockState = lockState(false).system_state_change().sd_state();
    model().handleScreenLockStateAfterPBReady();
    EXPECT_THAT(objects, ElementsAre(window->notificationObject()));
    EXPECT_EQ(window->count("updateUnlockBar"), 1u);
    // An unlocked report uses up the first-lock flag too, so a later lock on the same connection
    // isn't treated as the first.
    EXPECT_FALSE(model().isFirstAutoLock);
}

TEST_F(SessionMessagesTest, TheFallbackToTheFirstScreenIsStoredAndAskedOfTheDevice) {
    model().handleEchoResponse(levels());
    // Screen 7 isn't in the list, so the session falls back to the first entry: screen id 1 at
    // index 0.
    receiveText(screenList({1, 2}, 7));
    EXPECT_EQ(manager->currentScreenInfo->screenId, 1);
    EXPECT_EQ(model().originCurrentScreenInfoIndex, 0);
    EXPECT_EQ(window->tabsSelected, 1);
    const auto sent = textMessages();
    // The check on an empty list stops the test before back() is called. The last message must ask
    // the device for screen 1, or it would go on sending the screen that it had selected.
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back().has_capture_config());
    EXPECT_EQ(sent.back().capture_config().screen_id(), 1);
}

TEST_F(SessionMessagesTest, MessagesOnTheWrongChannelAreIgnored) {
    // Error reports are taken from the text channel and lock states from the control channel; here
    // they arrive the other way round, or on the file channel. The last message has no content at
    // all.
    receive(SentProtoBufMessageChannel::control, reportError(-4));
    receive(SentProtoBufMessageChannel::file, reportError(-4));
    receive(SentProtoBufMessageChannel::text, lockState(true));
    receive(SentProtoBufMessageChannel::control, VexoPb_Message{});
    // Toasts for error reports come in a later turn of the loop. Without this drain the check for
    // no toasts would pass even if one were on its way.
    testLoop().drain();
    EXPECT_TRUE(window->toasts.empty());
    EXPECT_FALSE(model().controlledScreenLockState);
    // Screen lists are taken from both channels.
    receive(SentProtoBufMessageChannel::control, screenList({3}, 3));
    EXPECT_EQ(manager->currentScreenInfo->screenId, 3);
}

TEST_F(SessionMessagesTest, AnAnswerCountsOnlyOnTheTextChannel) {
    connect();
    model().handleEchoResponse(levels(5, 3));
    auto& rpc = model().pbRpcManager();
    // The call is left open on purpose; waitingCount shows whether an answer has completed it.
    auto waiting = rpc.request(PbApi::privateScreenSetting(true));
    settle();
    ASSERT_EQ(rpc.waitingCount(), 1u);
    int64_t id = -1;
    // The answer must carry the id of the request, so the id is read from what was really sent. If
    // nothing matches it stays -1.
    for (const auto& call : engine().calls("sendControlData")) {
        VexoPb_Message message;
        if (message.ParseFromString(call.bytes) && message.rpc_request().has_private_screen_setting())
            id = message.rpc_request().request_header().request_id();
    }
    VexoPb_Message answer;
    answer.mutable_rpc_response()->mutable_response_header()->set_request_id(id);
    // The same answer is given twice. On the control channel it must not complete the call, on the
    // text channel it must.
    receive(SentProtoBufMessageChannel::control, answer);
    EXPECT_EQ(rpc.waitingCount(), 1u);
    receive(SentProtoBufMessageChannel::text, answer);
    EXPECT_EQ(rpc.waitingCount(), 0u);
}

TEST_F(SessionMessagesTest, ErrorReports) {
    using Action = vexo_pb::ReportError;
    // The failures count the unlock-failed notifications that one report causes, next to the
    // toasts it shows.
    struct Case {
        const char* name;
        VexoPb_Message report;
        std::vector<std::string> toasts;
        size_t unlockFailures;
    };
    // For -4 the peer's own text is shown if there is one, otherwise the localized sentence. For
    // -5 an unlock failure is posted and no toast is shown. Both depend on the action: a window
    // capture silences -4 and a hook silences -5. An unknown code does nothing.
    const std::vector<Case> cases = {
        {"-4 with a text", reportError(-4, Action::RE_ACTION_CAPTURE_DESKTOP, "no display"), {"no display"}, 0},
        {"-4 without a text", reportError(-4), {LocalizedTable::text("Control.VirtualDisplay.notSupport")}, 0},
        {"-4 of a window capture", reportError(-4, Action::RE_ACTION_CAPTURE_WINDOW), {}, 0},
        {"-5", reportError(-5), {}, 1},
        {"-5 of a hook", reportError(-5, Action::RE_ACTION_CAPTURE_HOOK), {}, 0},
        {"unknown code", reportError(-99), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->toasts.clear();
        size_t failures = 0;
        // Each case has its own counter and observer, limited to this window's object. The token
        // lives inside the loop body together with the counter that the lambda refers to.
        auto token =
            NotificationCenter::defaultCenter().observe("didWinUnlockFailNotification", window->notificationObject(),
                                                        nullptr, [&](const Notification&) { ++failures; });
        receiveText(c.report);
        // The toast comes in a later turn.
        EXPECT_TRUE(window->toasts.empty());
        testLoop().drain();
        // One turn of the loop later the toasts must match exactly, so an additional toast fails
        // the case as well.
        EXPECT_EQ(window->toasts, c.toasts);
        EXPECT_EQ(failures, c.unlockFailures);
    }
}

TEST_F(SessionMessagesTest, APrivacyScreenEndIsRecordedAndAlertedWhateverTheAction) {
    // The setting starts as true, so the false below can only come from the report.
    KeyValueStorageManager::shared().privateScreen.set({{"device-1", true}});
    // The action is one for which the test above expects no handling of other codes; -7 takes
    // effect all the same.
    receiveText(reportError(-7, vexo_pb::ReportError::RE_ACTION_CAPTURE_BEXA));
    EXPECT_FALSE(KeyValueStorageManager::shared().privateScreen.get().at("device-1"));
    EXPECT_THAT(window->alerts, ElementsAre(LocalizedTable::text("Control.PrivateScreen.quit")));
    EXPECT_EQ(window->count("refreshOpenMenu"), 1u);
}

TEST_F(SessionMessagesTest, SilentUpgradeRequestInAnAssistanceRoomEndsTheSession) {
    // The room has to be replaced before the manager is made again, so that the new session
    // belongs to an assistance room.
    room = ControllerConnectRoom::make("device-2", ControllerConnectRoomType::assist, std::nullopt);
    makeManager("device-2");
    receiveText(reportError(-6));
    EXPECT_THAT(window->toasts, ElementsAre(LocalizedTable::text("Control.State.disconnection")));
    EXPECT_EQ(window->count("showSilentUpgradeLoading"), 0u);
    // The step stays at the received request: no upgrade is started and no loading view appears.
    EXPECT_EQ(model().silentUpgrade().step(), SilentUpgradeStep::receiveNeedSilentUpgrade);
    // The page closes only after a delay, which leaves the toast visible for a moment.
    testLoop().advance(2);
    EXPECT_EQ(window->closes, 1);
}

TEST_F(SessionMessagesTest, SilentUpgradeRequestInAControlRoomStartsTheUpgrade) {
    receiveText(reportError(-6));
    EXPECT_EQ(window->count("showSilentUpgradeLoading"), 1u);
    // In a control room the same report goes one step further: the start request is sent and the
    // loading view replaces the toast.
    EXPECT_EQ(model().silentUpgrade().step(), SilentUpgradeStep::sendStartSilentUpgrade);
    EXPECT_TRUE(window->toasts.empty());
}

TEST_F(SessionMessagesTest, QualityReportsRefreshTheMenuOnChangeOnly) {
    auto report = [&](vexo_pb::VideoQuality quality) {
        VexoPb_Message message;
        message.mutable_report_qos_stats()->set_video_quality(quality);
        receiveText(message);
    };
    report(vexo_pb::VideoQuality_HD);
    report(vexo_pb::VideoQuality_HD);
    report(vexo_pb::VideoQuality_Fast);
    // Three reports give two refreshes: HD arrives as 3, its repetition is dropped, and Fast
    // arrives as 1.
    EXPECT_THAT(window->qualities, ElementsAre(3, 1));
    // The reset forgets the last quality, so the same Fast report refreshes the menu again and
    // makes the third entry.
    model().resetAutoQualityReport();
    report(vexo_pb::VideoQuality_Fast);
    EXPECT_EQ(window->qualities.size(), 3u);
    // With a fixed quality chosen, the reported one no longer belongs in the menu, so the refresh
    // carries no value.
    manager->customVideoConfig.frameQuality = 3;
    report(vexo_pb::VideoQuality_Fast);
    EXPECT_EQ(window->qualities.back(), std::nullopt);
}

TEST_F(SessionMessagesTest, QualityTexts) {
    const std::string automatic = LocalizedTable::text("Control.Menu.Quality.auto");
    // Without a usable quality the title is the word for automatic followed by 13 spaces. The
    // value 6 has no name and is treated like a missing one.
    EXPECT_EQ(ControlStreamerModel::qualityMenuTitle(std::nullopt), automatic + std::string(13, ' '));
    EXPECT_EQ(ControlStreamerModel::qualityMenuTitle(6), automatic + std::string(13, ' '));
    EXPECT_EQ(ControlStreamerModel::qualityMenuTitle(3),
              automatic + "（" + LocalizedTable::text("Control.Menu.Quality.highDefinition") + "）");

    struct Case {
        bool custom;
        std::optional<int64_t> bitrate;
        int32_t quality;
        std::optional<vexo_pb::VideoQuality> reported;
        std::string text;
    };
    // A six-per-em space, narrower than a normal one; a plain space in the expected text would not
    // compare equal.
    const std::string space = "\u2006";
    // Custom bitrates of 0 and 600 are both shown as 30, while 12 is shown as it is. Quality 5
    // adds the reported quality in front of the word for automatic, except for Custom, which has
    // no name to add. Quality 4 shows its own name without needing a report.
    const std::vector<Case> cases = {
        {true, 0, 5, std::nullopt, "30" + space + "Mbps"},
        {true, 600, 5, std::nullopt, "30" + space + "Mbps"},
        {true, 12, 5, std::nullopt, "12" + space + "Mbps"},
        {false, std::nullopt, 5, vexo_pb::VideoQuality_HD,
         LocalizedTable::text("Control.Menu.Quality.HighDefinition.Video.presentation") + space +
             LocalizedTable::text("Control.Net.Info.Quality.auto")},
        {false, std::nullopt, 5, vexo_pb::VideoQuality_Custom, LocalizedTable::text("Control.Net.Info.Quality.auto")},
        {false, std::nullopt, 4, std::nullopt, LocalizedTable::text("Control.Menu.Quality.Blue.Video.presentation")},
    };
    for (const auto& c : cases) {
        manager->customVideoConfig.startCustomBitrate = c.custom;
        manager->customVideoConfig.customBitrateValue = c.bitrate;
        manager->customVideoConfig.frameQuality = c.quality;
        // The report is cleared first, so that a case without one doesn't see the quality of the
        // case before.
        model().reportQosStats.reset();
        if (c.reported) {
            model().reportQosStats.emplace();
            model().reportQosStats->set_video_quality(*c.reported);
        }
        EXPECT_EQ(model().qualityFrameDetailText(), c.text);
    }
}

// The peer starts without clipboard level, so plain text on the text channel reaches the clipboard
// function. Once the level is 1, clipboard content comes through calls, and the same kind of text
// is ignored.
TEST_F(SessionMessagesTest, PlainTextIsClipboardTextOnlyFromPeersWithoutClipboardCalls) {
    std::vector<std::string> clipboard;
    model().receiveSimpleText = [&](const std::string& text) { clipboard.push_back(text); };
    model().didReceiveText(SentProtoBufMessageChannel::text, "copied");
    model().didReceiveText(SentProtoBufMessageChannel::control,
                           R"({"action":"gpd_vibration","index":1,"left_motor":200.7,"right_motor":30})");
    model().didReceiveText(SentProtoBufMessageChannel::file, "dropped");
    VexoPb_FeatureFlag flag;
    flag.set_ff_clipboard(1);
    model().pbRpcManager().channelDidReady(flag);
    model().didReceiveText(SentProtoBufMessageChannel::text, "ignored");
    EXPECT_THAT(clipboard, ElementsAre("copied"));
    ASSERT_EQ(window->haptics.size(), 1u);
    // The motor value 200.7 is cut to 200, not rounded to 201.
    EXPECT_EQ(window->haptics[0], (std::array<std::int64_t, 3>{1, 200, 30}));
}

// Only a rumble has an effect, and only on the control page.
TEST_F(SessionMessagesTest, RemoteActionTextsOtherThanRumbleAreDropped) {
    model().didReceiveText(SentProtoBufMessageChannel::control, R"({"action":"kbd_press","key":4})");
    model().didReceiveText(SentProtoBufMessageChannel::control, "not json");
    // The rumble that follows is well formed; it is dropped only because the window shows another
    // page.
    window->page = ControlDeviceWindowing::ContentPage::page;
    model().didReceiveText(SentProtoBufMessageChannel::control, R"({"action":"gpd_vibration","index":0})");
    EXPECT_TRUE(window->haptics.empty());
}

TEST_F(SessionMessagesTest, AnEchoWithoutLevelsOrNotReadyDoesNothing) {
    // Both halves are needed: levels from a channel that isn't ready and a ready channel without
    // levels leave the calls unavailable.
    model().echoChannelDidReady(false, levels());
    model().echoChannelDidReady(true, std::nullopt);
    EXPECT_FALSE(model().pbRpcManager().isReady());
    model().echoChannelDidReady(true, levels());
    EXPECT_TRUE(model().pbRpcManager().isReady());
}

TEST_F(SessionMessagesTest, FileTransferNeedsVersionOneOrLater) {
    // The limit is 1.0.0. The short "1.0" lies below it while the short "2.3" lies above, and
    // "1.10.0" passes as well. An empty or missing version counts as too old.
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {"0.9.9", false}, {"1.0", false},  {"", false},   {std::nullopt, false},
        {"1.0.0", true},  {"1.0.1", true}, {"2.3", true}, {"1.10.0", true},
    };
    manager->deviceInfo = std::make_shared<DeviceModel>();
    for (const auto& [version, expected] : cases) {
        SCOPED_TRACE(version.value_or("<none>"));
        manager->deviceInfo->versionName = version;
        EXPECT_EQ(model().checkDeviceFileTransferVersion(), expected);
    }
}

} // namespace

namespace {

TEST_F(SessionMessagesTest, AutoLockAndMuteCommandsGoOnTheTextChannel) {
    model().sendSetAutoLock(false);
    model().sendSetAutoLock(true);
    model().sendMutePermanent();
    const auto sent = textMessages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].simple_action().action(), vexo_pb::SimpleAction::ACTION_TYPE_SET_AUTO_LOCK);
    // Off is sent as 1 and on as 2. Neither is 0, so the value can't be confused with a field that
    // was left out.
    EXPECT_EQ(sent[0].simple_action().value(), 1u);
    EXPECT_EQ(sent[1].simple_action().value(), 2u);
    EXPECT_EQ(sent[2].simple_action().action(), vexo_pb::SimpleAction::ACTION_TYPE_MUTE_PERMANENT);
    // The mute command has no value, and the field must be absent, not merely 0.
    EXPECT_FALSE(sent[2].simple_action().has_value());
}

TEST_F(SessionMessagesTest, PrivacyScreenNeedsLevelThreeAndKeepsTheSettingOnRefusal) {
    connect();
    auto& storage = KeyValueStorageManager::shared();
    storage.privateScreen.set({{"device-1", false}});
    // Metrics level 2 is just below what the privacy screen needs, so the request must be refused
    // on this side.
    model().handleEchoResponse(levels(0, 2));
    settle();
    const size_t before = engine().calls("sendControlData").size();
    model().requestPrivacyScreen(true);
    settle();
    // The refusal happens before anything is sent; the user only sees the toast that asks for an
    // update.
    EXPECT_EQ(engine().calls("sendControlData").size(), before);
    EXPECT_THAT(window->toasts, ElementsAre(LocalizedTable::text("Control.Update.toast")));

    model().pbRpcManager().channelDidReady(levels(0, 3));
    window->toasts.clear();
    // Answers the newest privacy request with the given code. The engine keeps the earlier calls
    // too, so the loop runs to the end and the last matching id wins.
    auto answerLast = [&](int32_t code) {
        int64_t id = -1;
        for (const auto& call : engine().calls("sendControlData")) {
            VexoPb_Message message;
            if (message.ParseFromString(call.bytes) && message.rpc_request().has_private_screen_setting())
                id = message.rpc_request().request_header().request_id();
        }
        VexoPb_Message answer;
        answer.mutable_rpc_response()->mutable_response_header()->set_request_id(id);
        answer.mutable_rpc_response()->mutable_private_screen_setting()->set_error_code(code);
        receiveText(answer);
        settle();
    };
    model().requestPrivacyScreen(true);
    settle();
    // A code other than 0 is a refusal: the toast appears and the stored false stays, although
    // true was requested.
    answerLast(1);
    EXPECT_THAT(window->toasts, ElementsAre(LocalizedTable::text("Control.PrivateScreen.winNotsupport")));
    EXPECT_FALSE(storage.privateScreen.get().at("device-1"));
    model().requestPrivacyScreen(true);
    settle();
    // Code 0 accepts the request, and only now is the new value stored.
    answerLast(0);
    EXPECT_TRUE(storage.privateScreen.get().at("device-1"));
    // A call that times out shows nothing and changes nothing.
    window->toasts.clear();
    model().requestPrivacyScreen(false);
    settle();
    // No answer is given, and 31 s is longer than the call waits. The request was to turn the
    // screen off, so the true below shows that a time-out leaves the setting alone.
    testLoop().advance(31);
    settle();
    EXPECT_TRUE(window->toasts.empty());
    EXPECT_TRUE(storage.privateScreen.get().at("device-1"));
}

TEST_F(SessionMessagesTest, ControlTimeIsRecordedPerDeviceIdOnly) {
    // An entry for another device is stored first; the size of 2 below shows that the new time is
    // added beside it and doesn't replace the dictionary.
    preferences->set("userControlTime", PreferenceValue(PreferenceValue::Dictionary{{"other", PreferenceValue("5")}}));
    model().recordUserControlTime();
    const auto stored = preferences->value("userControlTime");
    ASSERT_TRUE(stored && stored->dictionary());
    EXPECT_EQ(stored->dictionary()->size(), 2u);
    const std::string* text = stored->dictionary()->at("device-1").text();
    ASSERT_NE(text, nullptr);
    // The time is stored as text in whole milliseconds, rounded down. It can be compared exactly
    // because the test's clock moves only when it is advanced.
    EXPECT_EQ(*text, std::to_string(int64_t(std::floor(Clock::current().wallTime() * 1000))));

    // This session has a share id but no device id. The earlier entry is removed before the second
    // call, so a value found afterwards could only have been written under something other than a
    // device id.
    makeManager(std::nullopt);
    model().sharedId = "share-1";
    preferences->remove("userControlTime");
    model().recordUserControlTime();
    EXPECT_FALSE(preferences->value("userControlTime"));
}

} // namespace
