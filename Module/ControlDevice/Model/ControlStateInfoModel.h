#pragma once

#include "Bridge/ConnectionStats.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The texts and numbers behind a session's title bar, state panel and network detail panel, redone from each
// statistics report of the engine.
class ControlStateInfoModel final {
public:
    // The engine's word for a value it does not know.
    std::string unknownString = "unknown";
    std::string deviceName;
    // Seconds since 1970 of the session's first frame.
    double startTime = 0;
    // "%02d:%02d:%02d" since startTime; the title bar writes it.
    std::string connectTime;
    std::string currentDelay;
    std::string frameTotalDelay;
    std::vector<std::string> units{"bps", "Kbps", "Mbps"};
    std::vector<double> limits{1, 1024, 1048576, 1073741824};
    double currentDelayNum = 0;
    std::int64_t frameTotalDelayNum = 0;
    // Percent with one decimal.
    double lostRate = 0;
    bool isCapturingPerformance = false;
    // Rows keyed by their localized title.
    std::map<std::string, std::string> detailInfo;

    void update(const ConnectionStats& stats);
    [[nodiscard]] std::string bandwidthText(double bitsPerSecond) const;
};
