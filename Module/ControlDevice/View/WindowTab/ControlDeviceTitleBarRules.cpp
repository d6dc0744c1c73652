#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBarRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ControlDeviceTitleBarRules {

long long elapsedSeconds(double startTime, double now) {
    if (startTime == 0 || !std::isfinite(startTime) || !std::isfinite(now))
        return 0;
    const double elapsed = std::trunc(now - startTime);
    return elapsed > 0 ? static_cast<long long>(std::min(elapsed, 1e15)) : 0;
}

std::string connectTimeText(long long seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds % 3600 / 60, seconds % 3600 % 60);
    return text;
}

double connectTimeWidth(double measuredTextWidth) {
    return std::min(std::ceil(measuredTextWidth) + 4, kMaxConnectTimeWidth);
}

std::optional<StripWidth> tabStripWidth(double barWidth, int shownTabs, double connectTimeWidth) {
    const double n = shownTabs;
    const double minimum = kTabMinWidth * n + kTabSpacing * (n - 1);
    const double maximum = kTabMaxWidth * n + kTabSpacing * (n - 1);
    if (minimum <= 0 || maximum <= 0)
        return std::nullopt;
    const double reserved =
        kPlusButtonWidth + 2 + 8 + kConnectStateWidth + 6 + connectTimeWidth + 2 + 40 + kFloatingBallWidth;
    const double room = barWidth - (reserved + 6);
    double width = room;
    if (room >= maximum)
        width = maximum;
    else if (minimum >= room)
        width = minimum;
    return StripWidth{width, minimum, room, maximum};
}

AddTabOutcome addTabOutcome(int tabs, int virtualTabs, bool requestRunning, std::optional<int> captureSettingLevel) {
    if (tabs >= kMaxTabs)
        return AddTabOutcome::tooManyTabs;
    if (virtualTabs >= kMaxVirtualTabs)
        return AddTabOutcome::tooManyVirtualScreens;
    if (requestRunning)
        return AddTabOutcome::busy;
    if (captureSettingLevel && *captureSettingLevel >= kVirtualScreenLevel)
        return AddTabOutcome::createVirtualScreen;
    return AddTabOutcome::upgradePrompt;
}

} // namespace ControlDeviceTitleBarRules
