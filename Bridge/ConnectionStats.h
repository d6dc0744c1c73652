#pragma once

#include "Bridge/ConnectionMediaStats.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One statistics report of a connection, as the engine's statistics callbacks deliver it.
struct ConnectionStats {
    enum class Side { controller, controlled };

    std::optional<std::string> localIpAddress;
    std::optional<std::string> remoteIpAddress;
    std::optional<std::string> protocol;
    std::optional<std::string> candidateType;
    bool isCapturingPerformance = false;
    // Read on the controller side only.
    std::optional<std::string> streamerVersion;
    std::optional<std::string> webrtcVersion;
    // Absent when the report has no list of streams under the side's key.
    std::optional<std::vector<ConnectionMediaStats>> media_streams;

    // The controller side lists its streams under "media_streams", the controlled side under "media_stream". A
    // text that does not parse gives a report with every field at its initial value; it is still a report.
    [[nodiscard]] static ConnectionStats fromJSON(std::string_view text, Side side);

    friend bool operator==(const ConnectionStats&, const ConnectionStats&) = default;
};
