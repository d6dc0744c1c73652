#include "Module/ControlDevice/Window/ControlWindowGeometry.h"

#include "Common/Tools/WindowPlacement.h"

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
    const auto toScreen = [](const Ruvane::Rect& rect) { return ScreenRect{rect.x, rect.y, rect.width, rect.height}; };
    std::vector<ScreenRect> areas;
    for (const auto& area : availableAreas)
        areas.push_back(toScreen(area));
    const ScreenRect kept = WindowPlacement::keptOnScreen(toScreen(frame), areas, toScreen(fallback));
    return {kept.x, kept.y, kept.width, kept.height};
}

Ruvane::Rect windowedFrameOnScreen(const Ruvane::Rect& frame, const Ruvane::Rect& area, Ruvane::Size minimum) {
    if (!positive(area.size()) || !positive(frame.size()))
        return frame;
    Ruvane::Rect fitted = frame;
    fitted.width = std::max(std::min(frame.width, area.width), minimum.width);
    fitted.height = std::max(std::min(frame.height, area.height), minimum.height);
    // Shrunk from the top-left corner down: the strip stays where it was.
    fitted.y = frame.y + frame.height - fitted.height;
    return keptOnScreen(fitted, {area}, area);
}

Ruvane::Rect windowedFrameAfterFullScreen(const Ruvane::Rect& frame, const std::optional<Ruvane::Rect>& areaBefore,
                                          const Ruvane::Rect& areaNow, Ruvane::Size minimum) {
    if (areaBefore && *areaBefore == areaNow)
        return frame;
    return windowedFrameOnScreen(frame, areaNow, minimum);
}

void WindowedFrames::note(const Ruvane::Rect& frame) {
    if (!recent_.empty() && recent_.back() == frame)
        return;
    // The manager's place and size, and the windowed frame before them.
    constexpr size_t kKept = 3;
    if (recent_.size() == kKept)
        recent_.erase(recent_.begin());
    recent_.push_back(frame);
}

std::optional<Ruvane::Rect> WindowedFrames::beforeFullScreen(const Ruvane::Rect& screen) const {
    const auto managers = [&](const Ruvane::Rect& frame) {
        const bool fills = frame.x <= screen.x && frame.y <= screen.y &&
                           frame.x + frame.width >= screen.x + screen.width &&
                           frame.y + frame.height >= screen.y + screen.height;
        return fills || frame.size() == screen.size();
    };
    for (auto frame = recent_.rbegin(); frame != recent_.rend(); ++frame)
        if (!managers(*frame))
            return *frame;
    if (recent_.empty())
        return std::nullopt;
    return recent_.back();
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
