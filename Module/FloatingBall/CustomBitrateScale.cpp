#include "Module/FloatingBall/CustomBitrateScale.h"

#include <cmath>

namespace CustomBitrateScale {

double convertBitrateToProgress(std::int64_t bitrate) {
    const double b = double(bitrate);
    if (bitrate < 1 || bitrate > 500)
        return convertBitrateToProgress(kDefaultBitrate);
    if (bitrate <= 20)
        return (b - 1) / 19 * 0.4;
    if (bitrate <= 100)
        return (b - 20) / 80 * 0.32 + 0.4;
    if (bitrate <= 200)
        return (b - 100) / 100 * 0.2 + 0.72;
    if (bitrate <= 400)
        return (b - 200) / 200 * 0.07 + 0.92;
    return 1;
}

std::int64_t convertProgressToBitrate(double progress) {
    const double p = progress;
    if (!(p >= 0 && p <= 1))
        return kDefaultBitrate;
    if (p <= 0.4)
        // The small nudge lets positions written back from 8 or 15 read as themselves, not one less.
        return std::int64_t(47.5 * p + 1 + 1e-9);
    if (p <= 0.72)
        return std::int64_t(std::round(((p - 0.4) * 250 + 20) / 5)) * 5;
    if (p <= 0.92)
        return std::int64_t(std::round(((p - 0.72) * 500 + 100) / 10)) * 10;
    if (p <= 0.99)
        return std::int64_t(std::round(((p - 0.92) * 2857.142857142857 + 200) / 50)) * 50;
    return 500;
}

} // namespace CustomBitrateScale

namespace ControlBarRule {

bool valueAt(double x, double trackWidth, int valueMin, int valueMax, int& value) {
    if (!(trackWidth > 0) || x < 0 || x > trackWidth)
        return false;
    value = int(std::round(valueMin + double(valueMax - valueMin) * x / trackWidth));
    return true;
}

double fillWidth(int value, double trackWidth, int valueMin, int valueMax) {
    return trackWidth * double(value - valueMin) / double(valueMax - valueMin);
}

} // namespace ControlBarRule
