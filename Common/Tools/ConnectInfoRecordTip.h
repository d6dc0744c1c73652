#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ConnectionStats;

// One sample of the local detection, from the first media stream of a statistics report.
struct RecordTipData {
    double date = 0;
    double currentDelay = 0;
    double currentPacketsLostRate = 0;
    int32_t jank = 0;
    double frameNetworkLatency = 0;
    int32_t frameTotalDelay = 0;
};

enum class RecordTipType { normal, network, lagByFrameInterval, lagByFrameItem };

// The engine's own verdict on a poor connection.
enum class StreamerAbnormalReason { none, network, driver, controlledSource, controllerSource };

[[nodiscard]] std::string_view rawValue(StreamerAbnormalReason reason);
// Unknown texts are none.
[[nodiscard]] StreamerAbnormalReason streamerAbnormalReason(std::string_view text);

// What a check found: enough data, its condition, the tip it stands for when matched.
struct RecordTipCheck {
    bool valid = false;
    bool matched = false;
    std::optional<RecordTipType> type;
};

// Decides from the statistics reports (every 0.5 s) whether a connection-quality tip is due: either from the
// engine's named reason, or from a sliding window of local samples. Keeps the sentences the user silenced and
// when the last tip showed. One per session, for its whole life. Main thread only.
class ConnectInfoRecordTip final {
public:
    static constexpr size_t kMaxSamples = 30;
    static constexpr double kWarmUp = 10;

    int recordForeerSecond = 2;
    // Seconds since 1970 on the dispatch clock.
    std::optional<double> firstRecordTime;
    std::vector<RecordTipData> data;
    std::vector<std::string> displayedNoticeArr;
    std::function<void(RecordTipType)> displayDelayNoticeForLocal;
    std::function<void(StreamerAbnormalReason)> displayDelayNoticeForStreamer;
    double diplayTipContinueShowTimeStamp = 0;
    double diplayTipNextShowTimeStamp = 0;

    void recordCurrentNetworkForLocal(const ConnectionStats& natInfo);
    void recordCurrentNetworkForStreamer(const ConnectionStats& natInfo);
    [[nodiscard]] bool canStartRecording();
    [[nodiscard]] RecordTipCheck checkIsMatchNetwork() const;
    [[nodiscard]] RecordTipCheck checkIsMatchLag() const;
    void recordDisplayText(const std::string& text);

private:
    [[nodiscard]] size_t windowSize() const;
    [[nodiscard]] size_t threshold() const;
};
