#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace input {

// A size or corner coordinate that was never set.
inline constexpr int32_t kUnset = std::numeric_limits<int32_t>::min();

// Result values of the conversion layer; every failure is reported by value.
inline constexpr int32_t kResultOk = 0;
inline constexpr int32_t kNotSupported = -1;  // no such platform, or no transformer for a pair
inline constexpr int32_t kUnknownDevice = -2; // the id names no registered device
inline constexpr int32_t kFileNotWritable = -10;
inline constexpr int32_t kNoKeyCode = -10000;
inline constexpr int32_t kNoButtonCode = -10001;

struct DisplaySize {
    int32_t width = kUnset;
    int32_t height = kUnset;

    friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};

struct Point {
    int32_t x = kUnset;
    int32_t y = kUnset;

    friend bool operator==(const Point&, const Point&) = default;
};

// The rectangle of the view in which the remote picture is drawn, as four corners in the order top-left,
// top-right, bottom-right, bottom-left, in the pixel space of the display size.
struct ClickableRegion {
    std::array<Point, 4> corners{};

    [[nodiscard]] const Point& topLeft() const { return corners[0]; }
    [[nodiscard]] const Point& topRight() const { return corners[1]; }
    [[nodiscard]] const Point& bottomRight() const { return corners[2]; }
    [[nodiscard]] const Point& bottomLeft() const { return corners[3]; }
    [[nodiscard]] bool hasUnsetCoordinate() const {
        for (const Point& corner : corners) {
            if (corner.x == kUnset || corner.y == kUnset)
                return true;
        }
        return false;
    }

    friend bool operator==(const ClickableRegion&, const ClickableRegion&) = default;
};

struct DisplayInfo {
    DisplaySize size;
    DisplaySize secondSize;

    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

// Cuts a double toward zero into the 32-bit range; values beyond it stick to its ends and NaN gives 0, where a plain
// conversion would be undefined.
[[nodiscard]] inline int32_t truncateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace input
