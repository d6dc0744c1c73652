#include "Common/Clipboard/Tool/ClipboardProgressText.h"

#include "Extension/Double+Text.h"

#include <array>
#include <cmath>

namespace {

constexpr char kThin[] = "\u2006";

} // namespace

std::string ClipboardProgressText::sizeText(uint64_t bytes) {
    static constexpr std::array<const char*, 5> units{"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    size_t unit = 0;
    while (unit + 1 < units.size() && value / 1024 >= 1) {
        value /= 1024;
        ++unit;
    }
    return fixedText(value, 1) + kThin + units[unit];
}

std::string ClipboardProgressText::timeText(uint64_t seconds) {
    const uint64_t hours = seconds / 3600;
    const uint64_t minutes = (seconds % 3600) / 60;
    const uint64_t rest = seconds % 60;
    std::string text;
    const auto part = [&text](uint64_t value, const char* word) {
        if (!text.empty())
            text += kThin;
        text += std::to_string(value) + kThin + word;
    };
    if (hours > 0)
        part(hours, "小时");
    if (minutes > 0)
        part(minutes, "分");
    if (rest > 0)
        part(rest, "秒");
    return text.empty() ? std::string("0") + kThin + "秒" : text;
}

double ClipboardProgressText::percent(uint64_t received, uint64_t total) {
    if (total == 0)
        return 100;
    return std::floor(double(received) * 100 / double(total));
}
