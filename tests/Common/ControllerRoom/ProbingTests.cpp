#include "Common/ControllerRoom/ProbingViewModel.h"
#include "Proto/FeatureLevels.h"
#include "Proto/PbCodec.h"
#include "Proto/SessionMessages.h"
#include "tests/Common/ControllerRoom/RoomTestSupport.h"

namespace {

using ::testing::ElementsAre;

class ProbingTest : public RoomTest {
protected:
    // Every echo request the engine was handed since the last look, with the manual-clock time of the look.
    void collect() {
        const auto calls = engine().calls("sendControlData");
        for (; seen < calls.size(); ++seen) {
            auto message = PbCodec::decode<VexoPb_Message>(calls[seen].bytes);
            if (message && message->simple_action().action() == VexoPb_SimpleAction::ACTION_TYPE_ECHO_REQUEST)
                sentTimes.push_back({testLoop().manualClock().now(), *message});
        }
    }
    void advanceCollecting(double seconds, double step = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += step) {
            testLoop().advance(step);
            collect();
        }
    }

    std::vector<std::pair<double, VexoPb_Message>> sentTimes;
    size_t seen = 0;
};

TEST_F(ProbingTest, ASilentPeerGetsTwentyProbesATenthOfASecondApart) {
    RoomLog log;
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = connectedRoom(delegate);
    collect();
    advanceCollecting(3.0);
    ASSERT_EQ(sentTimes.size(), 20u);
    for (size_t i = 0; i < sentTimes.size(); ++i) {
        EXPECT_NEAR(sentTimes[i].first, 0.1 * double(i), 1e-6) << i;
        EXPECT_EQ(FeatureLevels::fromFlag(sentTimes[i].second.simple_action().feature_flag()), FeatureLevels::own());
        if (i > 0) {
            EXPECT_EQ(sentTimes[i].second.seq(), sentTimes[i - 1].second.seq() + 1);
        }
    }
    EXPECT_EQ(log.matching("🅿️ Probing -- auto top").size(), 1u);
    EXPECT_FALSE(room->probingViewModel().isReady());
    EXPECT_EQ(delegate->count("echo"), 0u);
}

TEST_F(ProbingTest, AnAnswerToTheThirdProbeEndsProbingAndIsToldOnce) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = connectedRoom(delegate);
    collect();
    advanceCollecting(0.2);
    ASSERT_EQ(sentTimes.size(), 3u);
    engine().controllerData(static_cast<uint32_t>(room->connectionHandle()), QuarnChannelControl,
                            PbCodec::encode(SessionMessages::echoResponse(sentTimes[2].second.seq())));
    testLoop().drain();
    advanceCollecting(2.0);
    EXPECT_EQ(sentTimes.size(), 3u);
    EXPECT_EQ(delegate->count("echo"), 1u);
    EXPECT_TRUE(room->probingViewModel().isReady());
}

TEST_F(ProbingTest, ASecondStartProbesAfresh) {
    auto delegate = std::make_shared<RecordingRoomDelegate>();
    auto room = connectedRoom(delegate);
    collect();
    advanceCollecting(0.4);
    room->probingViewModel().channelDidReady();
    const size_t before = sentTimes.size();
    room->probingViewModel().startProbing();
    EXPECT_FALSE(room->probingViewModel().isReady());
    collect();
    advanceCollecting(3.0);
    EXPECT_EQ(sentTimes.size() - before, 20u);
}

TEST_F(ProbingTest, StoppingLeavesTheReadyFlag) {
    auto model = ProbingViewModel::make();
    model->startProbing();
    model->channelDidReady();
    model->stopProbing();
    EXPECT_TRUE(model->isReady());
    // Without a delegate the count still runs out.
    model->startProbing();
    testLoop().advance(3);
    EXPECT_EQ(model->probingCount(), 20);
    EXPECT_FALSE(model->isProbing());
}

} // namespace
