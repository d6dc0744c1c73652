// Connection-quality tips: the warm-up, the sliding window's thresholds, the engine's reasons, and the session's
// reaction: which sentence, when a tip shows and hides, and what the user silenced.

#include "Bridge/ConnectionStats.h"
#include "Platform/Clock.h"
#include "tests/Module/ControlDevice/ControlSessionFixture.h"

namespace {

using ::testing::ElementsAre;

// The defaults are all good values, so a test names only the measure it wants to be bad.
ConnectionMediaStats sample(double delay = 0, double loss = 0, double latency = 0, int32_t jank = 0,
                            int32_t totalDelay = 0) {
    ConnectionMediaStats media;
    media.currentDelay = delay;
    media.currentPacketsLostRate = loss;
    media.frameNetworkLatency = latency;
    media.currentJank = jank;
    media.frameTotalDelay = totalDelay;
    return media;
}

// Without media the stream list stays unset, which is a report that has no streams at all, not one
// with an empty stream.
ConnectionStats stats(std::optional<ConnectionMediaStats> media) {
    ConnectionStats report;
    if (media)
        report.media_streams = std::vector<ConnectionMediaStats>{*media};
    return report;
}

// Only the reason is filled in, so nothing but the engine's own verdict can lead to a tip.
ConnectionStats engineReason(const std::string& reason) {
    ConnectionMediaStats media;
    media.abnormalReason = reason;
    return stats(media);
}

// The tip object alone, on the manual clock.
class RecordTipTest : public testing::Test {
protected:
    // The callbacks belong to the tip object. A test that replaces the object must call this
    // again, or decisions would no longer reach the lists.
    void SetUp() override {
        tip.displayDelayNoticeForLocal = [this](RecordTipType type) { local.push_back(type); };
        tip.displayDelayNoticeForStreamer = [this](StreamerAbnormalReason reason) { engine.push_back(reason); };
    }
    // The warm-up's first report, then 10 s.
    void warmUp() {
        // The first report only starts the warm-up and isn't stored. Later reports are recorded
        // once kWarmUp has passed since then.
        tip.recordCurrentNetworkForLocal(stats(sample()));
        testLoop().advance(ConnectInfoRecordTip::kWarmUp);
    }
    // One report every 0.5 s.
    void feed(const std::vector<ConnectionMediaStats>& samples) {
        // Time moves on after each report, so eleven samples are taken over 5 s, with the last one
        // followed by another half second.
        for (const auto& media : samples) {
            tip.recordCurrentNetworkForLocal(stats(media));
            testLoop().advance(0.5);
        }
    }

    ConnectInfoRecordTip tip;
    std::vector<RecordTipType> local;
    std::vector<StreamerAbnormalReason> engine;
};

// The first report sets the start at 0 s. The one at 9.9 s is still inside the warm-up and is
// dropped; recording begins at 10 s.
TEST_F(RecordTipTest, NothingIsRecordedInTheWarmUpAndNothingDecidedBeforeElevenSamples) {
    tip.recordCurrentNetworkForLocal(stats(sample(500)));
    testLoop().advance(9.9);
    tip.recordCurrentNetworkForLocal(stats(sample(500)));
    EXPECT_TRUE(tip.data.empty());
    testLoop().advance(0.1);
    // Ten samples are stored but decide nothing, although all of them are bad. The eleventh brings
    // the first decision.
    feed(std::vector<ConnectionMediaStats>(10, sample(500)));
    EXPECT_EQ(tip.data.size(), 10u);
    EXPECT_TRUE(local.empty());
    feed({sample(500)});
    EXPECT_THAT(local, ElementsAre(RecordTipType::network));
    // A switch of the remote screen starts the pause again; the samples stay.
    tip.firstRecordTime = Clock::current().wallTime();
    // With the start time set to now, this report falls into a new warm-up, so the count stays at
    // 11.
    feed({sample(500)});
    EXPECT_EQ(tip.data.size(), 11u);
}

TEST_F(RecordTipTest, TheLastTenSamplesDecideByTheirThresholds) {
    // The bad sample is used badCount times among the last ten; the remaining ones are good.
    struct Case {
        const char* name;
        ConnectionMediaStats bad;
        size_t badCount;
        RecordTipType expected;
    };
    // The limits are exclusive: a delay of 100, a loss of 0.07, a latency of 120 and a total delay
    // of 150 still count as good. Network trouble and stalls need 8 bad samples of 10, late frames
    // need all 10. When network and lag both apply, network wins.
    const std::vector<Case> cases = {
        {"8 delays of 101", sample(101), 8, RecordTipType::network},
        {"7 delays of 101", sample(101), 7, RecordTipType::normal},
        {"delay exactly 100", sample(100), 10, RecordTipType::normal},
        {"loss exactly 0.07", sample(0, 0.07), 10, RecordTipType::normal},
        {"loss above 0.07", sample(0, 0.0701), 8, RecordTipType::network},
        {"latency exactly 120", sample(0, 0, 120), 10, RecordTipType::normal},
        {"latency 121", sample(0, 0, 121), 8, RecordTipType::network},
        {"8 stalls", sample(0, 0, 0, 1), 8, RecordTipType::lagByFrameInterval},
        {"every frame late", sample(0, 0, 0, 0, 151), 10, RecordTipType::lagByFrameItem},
        {"9 frames late", sample(0, 0, 0, 0, 151), 9, RecordTipType::normal},
        {"late at exactly 150", sample(0, 0, 0, 0, 150), 10, RecordTipType::normal},
        {"network and lag", sample(101, 0, 0, 1, 151), 10, RecordTipType::network},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object drops the samples and the warm-up of the case before, and also the
        // callbacks, which SetUp then puts back.
        tip = ConnectInfoRecordTip();
        SetUp();
        local.clear();
        warmUp();
        // One old bad sample outside the window must not count.
        std::vector<ConnectionMediaStats> samples(1, c.bad);
        // Good samples come first. With badCount 8, i = 0 and 1 are good and 2 to 9 are bad. With
        // badCount 7 the old bad sample would make it 8 if it were counted, and the result would
        // wrongly be network.
        for (size_t i = 0; i < 10; ++i)
            samples.push_back(i < 10 - c.badCount ? sample() : c.bad);
        feed(samples);
        // One old sample and ten new ones make eleven, which is just enough for a single decision.
        ASSERT_EQ(local.size(), 1u);
        EXPECT_EQ(local.back(), c.expected);
    }
}

TEST_F(RecordTipTest, AtMostThirtySamplesAreKept) {
    warmUp();
    // Forty samples go beyond the limit, so the stored count must stop at kMaxSamples instead of
    // growing with the session.
    feed(std::vector<ConnectionMediaStats>(40, sample()));
    EXPECT_EQ(tip.data.size(), ConnectInfoRecordTip::kMaxSamples);
}

TEST_F(RecordTipTest, TheEnginesReasonIsPassedOnAfterTheWarmUp) {
    // This report starts the warm-up and is itself not passed on, which is why the expected list
    // has no entry for it.
    tip.recordCurrentNetworkForStreamer(engineReason("abnormal_network"));
    testLoop().advance(ConnectInfoRecordTip::kWarmUp);
    // The empty text and an unknown one both become none, as "abnormal_none" does. They are still
    // passed on, so seven texts give seven entries.
    for (const std::string text : {"abnormal_network", "abnormal_controlled_driver", "abnormal_controlled_source",
                                   "abnormal_controller_source", "abnormal_none", "", "abnormal_other"})
        tip.recordCurrentNetworkForStreamer(engineReason(text));
    // A report without streams also gives none and brings the list to eight.
    tip.recordCurrentNetworkForStreamer(stats(std::nullopt));
    using R = StreamerAbnormalReason;
    EXPECT_THAT(engine, ElementsAre(R::network, R::driver, R::controlledSource, R::controllerSource, R::none, R::none,
                                    R::none, R::none));
}

// A repeated sentence isn't stored twice, and an empty one isn't stored at all.
TEST_F(RecordTipTest, ASilencedSentenceIsKeptOnce) {
    tip.recordDisplayText("a");
    tip.recordDisplayText("a");
    tip.recordDisplayText("");
    EXPECT_THAT(tip.displayedNoticeArr, ElementsAre("a"));
}

// The session's reaction on its control page.
class SessionTipTest : public ControlSessionTest {
protected:
    void SetUp() override {
        ControlSessionTest::SetUp();
        makeManager();
        // Clear of the 60 s pause after the clock's start.
        testLoop().advance(61);
    }
    // Hands a finished decision straight to the session, past the warm-up and the sliding window,
    // so the tests control exactly when a decision arrives.
    void tipFor(RecordTipType type) { model().handleNetworkObserverForLocal(type); }
    // Joins icon and sentence into one string, so that a single comparison checks both and their
    // order.
    [[nodiscard]] std::vector<std::string> shownKeys() const {
        std::vector<std::string> keys;
        for (const auto& [icon, sentence] : window->tipsShown)
            keys.push_back(icon + " " + sentence);
        return keys;
    }
    [[nodiscard]] static std::string shown(const char* icon, const char* key) {
        return std::string(icon) + " " + LocalizedTable::text(key);
    }
};

// The tip appears at 0 s. It is still on at 9.5 s and has been hidden once by 10 s, while the 60 s
// pause is counted from its showing.
TEST_F(SessionTipTest, ATipShowsHidesAfterTenSecondsAndWaitsSixtySecondsForTheNext) {
    tipFor(RecordTipType::network);
    EXPECT_THAT(shownKeys(), ElementsAre(shown("control_record_tip_network", "Control.Connection.notice7")));
    EXPECT_EQ(analytics.named("show_button_kale").size(), 1u);
    testLoop().advance(9.5);
    tipFor(RecordTipType::normal);
    EXPECT_EQ(window->tipHides, 0);
    testLoop().advance(0.5);
    // This decision comes at 10 s. The old tip is gone, but no new one appears, because the pause
    // is still running.
    tipFor(RecordTipType::network);
    EXPECT_EQ(window->tipHides, 1);
    // Another tip within 60 s of the last, also with another sentence, and at exactly 60 s: skipped.
    tipFor(RecordTipType::lagByFrameInterval);
    // This brings the time to exactly 60 s, which still counts as within the pause. At 60.01 s the
    // next tip shows.
    testLoop().advance(50);
    tipFor(RecordTipType::lagByFrameInterval);
    EXPECT_EQ(window->tipsShown.size(), 1u);
    testLoop().advance(0.01);
    tipFor(RecordTipType::lagByFrameInterval);
    EXPECT_EQ(window->tipsShown.size(), 2u);
    EXPECT_EQ(window->tipsShown.back().first, "control_record_tip_lag");
}

TEST_F(SessionTipTest, ASilencedSentenceNeverShowsAgainAndIsNotReported) {
    // The sentence is silenced by its localized text, not by its key, so the text must match what
    // the tip would show.
    model().recordTip().recordDisplayText(LocalizedTable::text("Control.Connection.notice7"));
    tipFor(RecordTipType::network);
    EXPECT_TRUE(window->tipsShown.empty());
    EXPECT_TRUE(analytics.named("show_button_kale").empty());
    // Another sentence shows at once, without any wait: the silenced tip did not start the 60 s
    // pause.
    tipFor(RecordTipType::lagByFrameItem);
    EXPECT_THAT(shownKeys(), ElementsAre(shown("control_record_tip_lag", "Control.Connection.notice8")));
}

TEST_F(SessionTipTest, TheSentenceFollowsTheSettingsAndTheCause) {
    // A case sets either the local decision or the engine's reason, never both. The key names the
    // expected sentence, the word the expected analytics value.
    struct Case {
        const char* name;
        int frameQuality;
        int fps;
        bool customBitrate;
        int64_t bitrate;
        std::optional<RecordTipType> local;
        std::optional<StreamerAbnormalReason> engine;
        std::string encoder;
        double sendingDelay;
        double decodeMs;
        const char* key;
        const char* word;
    };
    using T = RecordTipType;
    using R = StreamerAbnormalReason;
    // The first seven cases have settings above the lowest, except "network, lowest"; there the
    // settings decide the sentence. At the lowest setting the cause decides. For stalls, a
    // software encoder comes before the sending delay, and a sending delay of 101 points to the
    // host while 100 points to the client. For late frames, a decode time of 101 points to the
    // client and 100 to the host.
    const std::vector<Case> cases = {
        {"network, fixed quality",
         3,
         60,
         false,
         30,
         T::network,
         {},
         "",
         0,
         0,
         "Control.Connection.notice1",
         "network_poor_quality"},
        {"network, auto at 30 fps",
         5,
         30,
         false,
         30,
         {},
         R::network,
         "",
         0,
         0,
         "Control.Connection.notice2",
         "network_poor_quality"},
        {"network, auto at 60 fps",
         5,
         60,
         false,
         30,
         T::network,
         {},
         "",
         0,
         0,
         "Control.Connection.notice7",
         "network_poor_quality"},
        {"network, lowest",
         2,
         30,
         false,
         30,
         T::network,
         {},
         "",
         0,
         0,
         "Control.Connection.notice2",
         "network_setting"},
        {"lag, custom bitrate 2",
         5,
         30,
         true,
         2,
         T::lagByFrameItem,
         {},
         "",
         0,
         0,
         "Control.Connection.notice3",
         "performance_setting"},
        {"lag, auto at 30 fps",
         5,
         30,
         false,
         30,
         {},
         R::driver,
         "",
         0,
         0,
         "Control.Connection.notice9",
         "performance_setting"},
        {"lag, auto at 60 fps",
         5,
         60,
         false,
         30,
         T::lagByFrameInterval,
         {},
         "",
         0,
         0,
         "Control.Connection.notice8",
         "performance_setting"},
        {"stalls, software encoder",
         2,
         30,
         false,
         30,
         T::lagByFrameInterval,
         {},
         "software",
         200,
         0,
         "Control.Connection.notice4",
         "performance_soft_coding"},
        {"stalls, slow host",
         2,
         30,
         false,
         30,
         T::lagByFrameInterval,
         {},
         "",
         101,
         0,
         "Control.Connection.notice6",
         "performance_poor_host"},
        {"stalls, slow client",
         2,
         30,
         false,
         30,
         T::lagByFrameInterval,
         {},
         "",
         100,
         0,
         "Control.Connection.notice5",
         "performance_poor_client"},
        {"late frames, slow decode",
         2,
         30,
         true,
         1,
         T::lagByFrameItem,
         {},
         "",
         0,
         101,
         "Control.Connection.notice5",
         "performance_poor_client"},
        {"late frames",
         2,
         30,
         true,
         1,
         T::lagByFrameItem,
         {},
         "",
         0,
         100,
         "Control.Connection.notice6",
         "performance_poor_host"},
        {"engine driver",
         2,
         30,
         false,
         30,
         {},
         R::driver,
         "",
         0,
         0,
         "Control.Connection.notice4",
         "performance_soft_coding"},
        {"engine controlled",
         2,
         30,
         false,
         30,
         {},
         R::controlledSource,
         "",
         0,
         0,
         "Control.Connection.notice6",
         "performance_poor_host"},
        {"engine controller",
         2,
         30,
         false,
         30,
         {},
         R::controllerSource,
         "",
         0,
         0,
         "Control.Connection.notice5",
         "performance_poor_client"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole session is rebuilt for each case. A kept one would still be in the 60 s pause
        // of the previous tip and would show nothing. The new window must exist before SetUp,
        // which builds the session on it.
        TearDown();
        window = std::make_shared<RecordingWindow>();
        SetUp();
        auto& config = manager->customVideoConfig;
        config.frameQuality = c.frameQuality;
        config.fps = c.fps;
        config.startCustomBitrate = c.customBitrate;
        config.customBitrateValue = c.bitrate;
        // With an empty encoder no quality report is stored, so the session must also cope with
        // having none.
        if (!c.encoder.empty()) {
            model().reportQosStats = VexoPb_ReportQosStats();
            model().reportQosStats->set_encoder_type(c.encoder);
        }
        model().natInfoUpload.sendingDelayInterval = c.sendingDelay;
        model().natInfoUpload.decodeMsInterval = c.decodeMs;
        // The other branch dereferences the engine's reason, so a case without a local decision
        // has to provide one.
        if (c.local)
            model().handleNetworkObserverForLocal(*c.local);
        else
            model().handleNetworkObserverForStreamer(*c.engine);
        ASSERT_EQ(window->tipsShown.size(), 1u);
        EXPECT_EQ(window->tipsShown[0].second, LocalizedTable::text(c.key));
        const auto reports = analytics.named("show_button_kale");
        ASSERT_FALSE(reports.empty());
        // The last report is taken, so the check doesn't depend on whether earlier cases left
        // reports behind.
        EXPECT_EQ(RecordedAnalytics::param(reports.back(), "type_string"), c.word);
    }
}

TEST_F(SessionTipTest, TheLowestSetting) {
    struct Case {
        bool customBitrate;
        std::optional<int64_t> bitrate;
        int frameQuality;
        int fps;
        bool lowest;
    };
    // With a custom bitrate, lowest means a bitrate of 1 at 30 fps, and the frame quality is
    // ignored: quality 5 still counts. A missing bitrate doesn't count. Without a custom bitrate,
    // lowest means quality 2 at 30 fps, and the stored bitrate is ignored.
    for (const Case& c : {Case{true, 1, 5, 30, true}, Case{true, 2, 2, 30, false},
                          Case{true, std::nullopt, 2, 30, false}, Case{true, 1, 2, 60, false},
                          Case{false, 1, 2, 30, true}, Case{false, 1, 2, 60, false}, Case{false, 1, 5, 30, false}}) {
        auto& config = manager->customVideoConfig;
        config.startCustomBitrate = c.customBitrate;
        config.customBitrateValue = c.bitrate;
        config.frameQuality = c.frameQuality;
        config.fps = c.fps;
        EXPECT_EQ(model().isAtLowestVideoSetting(), c.lowest);
    }
}

TEST_F(SessionTipTest, TheEnginesNetworkReasonShowsAfterTheWarmUpAtQualityLevelOne) {
    VexoPb_FeatureFlag levels;
    levels.set_ff_qos_stat(1);
    model().handleEchoResponse(levels);
    // Twenty reports, half a second apart, fill the 10 s warm-up. The last of them comes at 9.5 s,
    // so none leads to a tip; the next one, at 10 s, does.
    for (int i = 0; i < 20; ++i) {
        model().streamerUpdateConnectInfo(engineReason("abnormal_network"));
        testLoop().advance(0.5);
    }
    EXPECT_TRUE(window->tipsShown.empty());
    model().streamerUpdateConnectInfo(engineReason("abnormal_network"));
    EXPECT_THAT(shownKeys(), ElementsAre(shown("control_record_tip_network", "Control.Connection.notice7")));
    // At this level the engine's reason is used instead of the local analysis, so no samples were
    // collected.
    EXPECT_TRUE(model().recordTip().data.empty());
}

} // namespace
