#pragma once

#include "Common/Common/StatisticsEvent/StatisticsParam.h"
#include "Module/ControlDevice/Model/RecentlySelectedConnectionChangeInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The connection report of one established connection, sent as "webrtc_connection" when it ends.
struct NatInfoUpload {
    // The report keeps the newest path changes only.
    static constexpr size_t kMaxPathChanges = 5;

    std::string natInfo;
    std::map<std::string, std::string> webRTCInfos;
    std::int64_t p2pSuccessTimestamp = -1;
    std::int64_t connectionDuration = 0;
    std::int64_t packetsLost = 0;
    std::int64_t packetsReceived = 0;
    double packetsLostRate = 0;
    std::int64_t averageDelay = 0;
    std::int64_t maxDelay = 0;
    std::int64_t averageFps = 0;
    bool hasP2pConnection = false;
    std::int64_t selectedConnectionChangeTimes = 0;
    double interFrameDelayVariance = 0;
    std::string decoderImpl;
    std::string encoderImpl;
    std::string codec;
    std::string captureImpl;
    std::string encoder;
    std::string decoder;
    double decodeDelay = 0;
    double frameNetworkLatency = 0;
    double sendingDelayInterval = 0;
    double decodeMsInterval = 0;
    RecentlySelectedConnectionChangeInfos recentlySelectedConnectionChangeInfo;

    // The 21 parameters of the report, in the report's order. The path dictionary travels as a JSON object text
    // (event parameters carry no dictionaries); the change list as the bare JSON array.
    [[nodiscard]] std::vector<StatisticsParam> eventParams() const;
    // Appends a change and drops the oldest beyond the limit.
    void appendPathChange(RecentlySelectedConnectionChangeInfo change);
};
