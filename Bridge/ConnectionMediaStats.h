#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One media stream of a statistics report.
struct ConnectionMediaStats {
    // No key of the report fills it.
    uint32_t videoTrackIndex = 0;
    double currentDelay = 0;
    double averageDelay = 0;
    double maxDelay = 0;
    int32_t currentJank = 0;
    double averageFps = 0;
    double maxFps = 0;
    int32_t actualFramerate = 0;
    int32_t frameTotalDelay = 0;
    double bandWidth = 0;
    int32_t packetsLost = 0;
    int32_t packetsReceived = 0;
    double packetsLostRate = 0;
    double currentPacketsLostRate = 0;
    double interFrameDelayVariance = 0;
    std::optional<std::string> decoderImpl;
    std::optional<std::string> decoder;
    std::optional<std::string> encoderImpl;
    std::optional<std::string> encoder;
    std::optional<std::string> codec;
    std::optional<std::string> captureImpl;
    double decodeDelay = 0;
    // Read on the controller side only.
    double frameNetworkLatency = 0;
    double sendingDelayInterval = 0;
    double decodeMsInterval = 0;
    std::optional<std::string> abnormalReason;

    friend bool operator==(const ConnectionMediaStats&, const ConnectionMediaStats&) = default;
};
