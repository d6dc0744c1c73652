#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace quarn {

// What a room measures of its link: round trips to the broker and the frames and bytes of each video track, per
// interval between two reports.
class LinkStats final {
public:
    enum class Side { controller, controlled };

    void recordRoundTrip(double milliseconds);
    void recordFrame(uint32_t track, size_t bytes);
    void recordBytes(size_t bytes);
    void addTrack(uint32_t track);
    void removeTrack(uint32_t track);

    // The statistics JSON of the interval since the last report, with the configured members replaced.
    [[nodiscard]] std::string report(Side side, const std::string& overrides);

private:
    struct Track {
        uint64_t framesTotal = 0;
        uint64_t framesInInterval = 0;
        double maxFps = 0;
    };

    std::mutex mutex_;
    double currentDelay_ = 0;
    double delaySum_ = 0;
    uint64_t delayCount_ = 0;
    double maxDelay_ = 0;
    uint64_t bytesInInterval_ = 0;
    std::map<uint32_t, Track> tracks_;
    std::chrono::steady_clock::time_point intervalStart_ = std::chrono::steady_clock::now();
};

} // namespace quarn
