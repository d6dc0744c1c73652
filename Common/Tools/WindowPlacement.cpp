#include "Common/Tools/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace WindowPlacement {

namespace {

double overlap(const ScreenRect& a, const ScreenRect& b) {
    const double width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const double height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? width * height : 0.0;
}

bool usable(const ScreenRect& area) {
    return area.width > 0 && area.height > 0 && std::isfinite(area.x) && std::isfinite(area.y);
}

} // namespace

ScreenRect keptOnScreen(const ScreenRect& frame, const std::vector<ScreenRect>& visibleAreas,
                        const ScreenRect& fallback) {
    ScreenRect area = fallback;
    double most = 0;
    for (const auto& candidate : visibleAreas) {
        if (const double shared = overlap(frame, candidate); shared > most) {
            most = shared;
            area = candidate;
        }
    }
    if (!usable(area) || !std::isfinite(frame.x) || !std::isfinite(frame.y))
        return frame;
    ScreenRect kept = frame;
    kept.x = frame.width <= area.width ? std::clamp(frame.x, area.x, area.x + area.width - frame.width) : area.x;
    const double areaTop = area.y + area.height;
    kept.y = frame.height <= area.height ? std::clamp(frame.y, area.y, areaTop - frame.height) : areaTop - frame.height;
    return kept;
}

ScreenRect centredOnScreen(double width, double height, const ScreenRect& visibleArea) {
    const ScreenRect centred{visibleArea.x + (visibleArea.width - width) / 2,
                             visibleArea.y + (visibleArea.height - height) / 2, width, height};
    return keptOnScreen(centred, {visibleArea}, visibleArea);
}

} // namespace WindowPlacement
