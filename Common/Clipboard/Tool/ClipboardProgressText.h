#pragma once

#include <cstdint>
#include <string>

// The texts of a paste's progress: byte counts and remaining times, number and unit apart by a six-per-em space.
class ClipboardProgressText final {
public:
    ClipboardProgressText() = delete;

    // "%.1f" of the count in the largest unit below 1024 of it: 1048576 gives "1.0 MB".
    [[nodiscard]] static std::string sizeText(uint64_t bytes);
    // Hours, minutes and seconds, each only when not 0; "0 秒" for no time at all.
    [[nodiscard]] static std::string timeText(uint64_t seconds);
    // Whole percent, cut; 100 when there is nothing to receive.
    [[nodiscard]] static double percent(uint64_t received, uint64_t total);
};
