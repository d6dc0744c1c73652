#include "Module/ControlDevice/Window/ControlWindowGeometry.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ControlWindowGeometry {

namespace {

bool positive(Ruvane::Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
}

} // namespace

std::optional<Ruvane::Rect> windowFrameForPicture(const Ruvane::Rect& window, Ruvane::Size fit, Ruvane::Size scroller,
                                                  Ruvane::Size screen) {
    if (!positive(fit) || !positive(screen))
        return std::nullopt;
    const double width = std::min(fit.width + scroller.width, screen.width);
    const double height = std::min(fit.height + scroller.height + kTitleBarHeight, screen.height);
    Ruvane::Rect frame(window.x + (window.width - width) / 2, window.y + (window.height - height) / 2, width, height);
    if (!std::isfinite(frame.x) || !std::isfinite(frame.y)) {
        frame.x = window.x;
        frame.y = window.y;
    }
    return frame;
}

Ruvane::Rect keptOnScreen(const Ruvane::Rect& frame, const std::vector<Ruvane::Rect>& availableAreas,
                          const Ruvane::Rect& fallback) {
    const auto overlap = [&](const Ruvane::Rect& area) {
        const double width = std::min(frame.x + frame.width, area.x + area.width) - std::max(frame.x, area.x);
        const double height = std::min(frame.y + frame.height, area.y + area.height) - std::max(frame.y, area.y);
        return width > 0 && height > 0 ? width * height : 0.0;
    };
    Ruvane::Rect area = fallback;
    double most = 0;
    for (const auto& candidate : availableAreas) {
        if (const double shared = overlap(candidate); shared > most) {
            most = shared;
            area = candidate;
        }
    }
    if (!positive(area.size()) || !std::isfinite(frame.x) || !std::isfinite(frame.y))
        return frame;
    Ruvane::Rect kept = frame;
    kept.x = frame.width <= area.width ? std::clamp(frame.x, area.x, area.x + area.width - frame.width) : area.x;
    const double areaTop = area.y + area.height;
    kept.y = frame.height <= area.height ? std::clamp(frame.y, area.y, areaTop - frame.height) : areaTop - frame.height;
    return kept;
}

std::optional<Ruvane::Size> pictureSizeForResolution(const ResolutionInput& input) {
    if (input.fullScreen || input.renderMode == 1 || !positive(input.picture) || !positive(input.resolution))
        return std::nullopt;
    const double contentRatio = input.picture.width / input.picture.height;
    const double resolutionRatio = input.resolution.width / input.resolution.height;
    if (std::abs(contentRatio - resolutionRatio) < kSameRatioTolerance)
        return std::nullopt;
    Ruvane::Size size;
    if (contentRatio > resolutionRatio) {
        size.height = input.picture.height;
        size.width = resolutionRatio * size.height;
    } else {
        size.width = input.picture.width;
        size.height = size.width / resolutionRatio;
    }
    if (size.width * size.height <= kSmallestPictureArea)
        size = {input.minimumWindow.width, input.minimumWindow.height - kTitleBarHeight};
    return size;
}

Ruvane::Rect remoteFrameRect(const RemoteFrameInput& input) {
    double width = input.window.width;
    double height = input.fullScreen ? input.window.height : input.window.height - kTitleBarHeight;
    if (input.fullScreen && input.screen) {
        const auto usable = UIAdaptor::getCanUseScreenSize(*input.screen);
        width = usable.width;
        height = usable.height;
    }
    double y = 0;
    if (input.renderMode == 1) {
        width -= input.scroller.width;
        height -= input.scroller.height;
        y = input.scroller.height;
    }
    return {0, y, width, height};
}

Ruvane::Size scrollersFor(Ruvane::Size area, Ruvane::Size document, Ruvane::Size bars) {
    bool horizontal = document.width > area.width;
    bool vertical = document.height > area.height;
    if (horizontal && !vertical)
        vertical = document.height > area.height - bars.height;
    if (vertical && !horizontal)
        horizontal = document.width > area.width - bars.width;
    return {vertical ? bars.width : 0, horizontal ? bars.height : 0};
}

ScrollPlacement scrollPlacement(int renderMode, bool hasDocument, const Ruvane::Rect& clipBounds, double documentHeight,
                                double scale) {
    ScrollPlacement placement;
    if (!hasDocument || renderMode != 1)
        return placement;
    placement.touchOffset = {std::max(0.0, clipBounds.x),
                             std::max(0.0, documentHeight - clipBounds.height - clipBounds.y)};
    placement.translation = {std::max(0.0, clipBounds.x) * scale, std::max(0.0, clipBounds.y) * scale};
    placement.setsTransform = true;
    return placement;
}

double statePanelLeft(double cx) {
    return cx > 150 ? cx - 140 : 10;
}

double statePanelWidth(bool oversea) {
    return oversea ? 313 : 280;
}

double statePanelTop(bool fullScreen, const std::optional<UIAdaptor::ScreenFacts>& screen) {
    constexpr double kBelowStrip = kTitleBarHeight + 7;
    if (!fullScreen || !screen)
        return kBelowStrip;
    const double menuBar = UIAdaptor::rememberMenuBarHeight(*screen);
    const double offset = screen->safeAreaTopInset == 0 && !screen->menuBarVisible ? menuBar : 0;
    return offset + kBelowStrip;
}

bool idleTimerShouldStop(double now, double lastActivity) {
    return now - lastActivity > 1.0;
}

std::string text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string text(Ruvane::Size size) {
    return "(" + text(size.width) + ", " + text(size.height) + ")";
}

std::string text(const Ruvane::Rect& rect) {
    return "(" + text(rect.x) + ", " + text(rect.y) + ", " + text(rect.width) + ", " + text(rect.height) + ")";
}

} // namespace ControlWindowGeometry
