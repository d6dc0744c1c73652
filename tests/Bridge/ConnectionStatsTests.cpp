#include "Bridge/ConnectionStats.h"
#include "Bridge/RenderInfoModel.h"
#include "Bridge/StreamerError.h"

#include <gtest/gtest.h>

namespace {

using Side = ConnectionStats::Side;

TEST(ConnectionStatsTest, ControllerReportReadsEveryKeyOfItsSide) {
    const auto stats = ConnectionStats::fromJSON(R"({
        "local_ip": "10.0.0.2", "remote_ip": "10.0.0.9", "protocol": "udp", "candidate_type": "host",
        "is_capturing_performance": true, "streamer_version": "1.2", "webrtc_version": "m100",
        "media_streams": [
          {"current_delay": 12.5, "jank": 2.9, "actual_framerate": 59.9, "decoder": "h264", "codec": 7,
           "current_delay_ms_interval": 4, "frame_network_latency": 8, "decode_ms_interval": 3,
           "sending_delay_interval": 1, "abnormal_analyze": "network"},
          {"packets_lost": 5},
          17
        ]})",
                                                 Side::controller);
    EXPECT_EQ(stats.localIpAddress, "10.0.0.2");
    EXPECT_EQ(stats.candidateType, "host");
    EXPECT_TRUE(stats.isCapturingPerformance);
    EXPECT_EQ(stats.streamerVersion, "1.2");
    ASSERT_TRUE(stats.media_streams);
    ASSERT_EQ(stats.media_streams->size(), 3u);
    const auto& first = stats.media_streams->at(0);
    EXPECT_DOUBLE_EQ(first.currentDelay, 12.5);
    EXPECT_EQ(first.currentJank, 2);
    EXPECT_EQ(first.actualFramerate, 59);
    EXPECT_EQ(first.decoder, "h264");
    // A text property holds only text.
    EXPECT_EQ(first.codec, std::nullopt);
    EXPECT_DOUBLE_EQ(first.decodeDelay, 4);
    EXPECT_DOUBLE_EQ(first.frameNetworkLatency, 8);
    EXPECT_EQ(first.abnormalReason, "network");
    EXPECT_EQ(stats.media_streams->at(1).packetsLost, 5);
    EXPECT_EQ(stats.media_streams->at(1).currentJank, 0);
    EXPECT_EQ(stats.media_streams->at(2), ConnectionMediaStats{});
}

TEST(ConnectionStatsTest, ControlledReportReadsItsOwnListAndNoControllerFields) {
    const char* text = R"({"streamer_version": "1.2", "media_stream": [{"frame_network_latency": 8, "max_fps": 60}],
                           "media_streams": [{}]})";
    const auto controlled = ConnectionStats::fromJSON(text, Side::controlled);
    EXPECT_EQ(controlled.streamerVersion, std::nullopt);
    ASSERT_EQ(controlled.media_streams->size(), 1u);
    EXPECT_DOUBLE_EQ(controlled.media_streams->at(0).maxFps, 60);
    EXPECT_DOUBLE_EQ(controlled.media_streams->at(0).frameNetworkLatency, 0);
    EXPECT_EQ(controlled.media_streams->at(0).videoTrackIndex, 0u);

    const auto wrongKey = ConnectionStats::fromJSON(R"({"media_streams": [{}]})", Side::controlled);
    EXPECT_EQ(wrongKey.media_streams, std::nullopt);
    EXPECT_EQ(ConnectionStats::fromJSON("not json", Side::controller), ConnectionStats{});
}

TEST(StreamerErrorTest, CodesSelectTheirCases) {
    EXPECT_EQ(StreamerError::make(0), std::nullopt);
    auto reconnect = StreamerError::make(3024);
    ASSERT_TRUE(reconnect);
    EXPECT_EQ(reconnect->kind(), StreamerError::Case::signalReconnectError);
    EXPECT_EQ(reconnect->description(), "Network error. Check your connection and try again.");
    auto unknown = StreamerError::make(19);
    EXPECT_EQ(unknown->kind(), StreamerError::Case::unknown);
    EXPECT_EQ(unknown->code(), 19);
    EXPECT_EQ(unknown->description(), "unknown error");
    EXPECT_EQ(StreamerError::make(1000)->kind(), StreamerError::Case::sSLInitFailed);
    EXPECT_EQ(StreamerError::make(1000)->description(), "sSLInitFailed");

    const Error error = StreamerError::make(2004)->toError();
    EXPECT_TRUE(error.is(StreamerError::domain, 2004));
    ASSERT_NE(StreamerError::from(error), nullptr);
    EXPECT_EQ(StreamerError::from(error)->kind(), StreamerError::Case::signalConnectFailed);
}

} // namespace
