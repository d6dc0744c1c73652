#pragma once

#include "Module/UIStyleSheet/UIAdaptor.h"
#include "Ruvane/Geometry.h"

#include <optional>
#include <string>
#include <vector>

// The control window's geometry as plain rules: rectangles in points with the origin at the bottom left and y up,
// screens as UIAdaptor facts. The window controller feeds them from the toolkit and applies what they answer.
namespace ControlWindowGeometry {

// Our own strip across the top of the window, in place of the system title bar.
constexpr double kTitleBarHeight = 40;
constexpr Ruvane::Size kInitialWindowSize{1500, 800};
constexpr Ruvane::Size kMinimumWindowSize{698, 476};
// Below this many square points a resolution's picture would be unusably small; the minimum window is used.
constexpr double kSmallestPictureArea = 332248;
constexpr double kSameRatioTolerance = 0.001;

// The window frame that shows a picture of `fit` points plus the scroll bars and the strip, kept centred on the
// old frame and no larger than the screen's full frame in either dimension. Nothing when a size is not positive.
[[nodiscard]] std::optional<Ruvane::Rect> windowFrameForPicture(const Ruvane::Rect& window, Ruvane::Size fit,
                                                                Ruvane::Size scroller, Ruvane::Size screen);

// A frame the program gives the window, moved onto the screen it lies on most (`fallback`, the area of the
// window's own screen, when it lies on none): wholly inside that screen's available area when it fits, else with
// its top-left corner, where the strip and its buttons are, at the area's. The size is kept.
[[nodiscard]] Ruvane::Rect keptOnScreen(const Ruvane::Rect& frame, const std::vector<Ruvane::Rect>& availableAreas,
                                        const Ruvane::Rect& fallback);

// The windowed frame a window comes back to from full screen on the screen whose available area is `area`: no
// larger than the area (nor smaller than `minimum`), and kept on it with its top-left corner, where the strip and
// its buttons are, in reach. A screen that shrank under a full-screen window thus leaves no part of it on no screen.
[[nodiscard]] Ruvane::Rect windowedFrameOnScreen(const Ruvane::Rect& frame, const Ruvane::Rect& area,
                                                 Ruvane::Size minimum = kMinimumWindowSize);

// The windowed frame from full screen: where the user left it while the screen's available area is the one it had
// when the full screen began (`areaBefore`), else brought inside the area as it is now (windowedFrameOnScreen).
[[nodiscard]] Ruvane::Rect windowedFrameAfterFullScreen(const Ruvane::Rect& frame,
                                                        const std::optional<Ruvane::Rect>& areaBefore,
                                                        const Ruvane::Rect& areaNow,
                                                        Ruvane::Size minimum = kMinimumWindowSize);

// The window's frames while windowed, the last of them kept for full screen. A window manager that enters full
// screen by itself may already have given the window its screen's frame when the program learns of the full
// screen, the size sometimes before the place: the last frames that fill the screen or have its size are then taken
// to be the manager's, and the one before them is kept.
class WindowedFrames final {
public:
    // Each frame the window takes while windowed.
    void note(const Ruvane::Rect& frame);
    // The windowed frame from before a full screen on the screen whose full frame is `screen`.
    [[nodiscard]] std::optional<Ruvane::Rect> beforeFullScreen(const Ruvane::Rect& screen) const;

private:
    // Oldest first.
    std::vector<Ruvane::Rect> recent_;
};

struct ResolutionInput {
    // The remote frame rectangle's size now.
    Ruvane::Size picture;
    Ruvane::Size resolution;
    bool fullScreen = false;
    int renderMode = 0;
    Ruvane::Size minimumWindow = kMinimumWindowSize;
};
// The picture size a chosen resolution asks for: one side of the picture is kept, the other follows the
// resolution's ratio. Nothing in full screen, at original size, for a ratio already met, or for a sentinel or
// empty size (no division by zero).
[[nodiscard]] std::optional<Ruvane::Size> pictureSizeForResolution(const ResolutionInput& input);

struct RemoteFrameInput {
    // A zero rectangle without a window.
    Ruvane::Rect window;
    bool fullScreen = false;
    // The window's screen, used in full screen only.
    std::optional<UIAdaptor::ScreenFacts> screen;
    int renderMode = 0;
    // The scroll view's scroll bars (width of the vertical, height of the horizontal) in original-size mode.
    Ruvane::Size scroller;
};
// The remote frame view's rectangle inside the page.
[[nodiscard]] Ruvane::Rect remoteFrameRect(const RemoteFrameInput& input);

// The scroll bars a scroll area of `area` shows for a document of `document`, as (width of the vertical bar,
// height of the horizontal one), 0 for a bar not shown; `bars` are their thicknesses. One bar can make the other
// needed. Worked out from the sizes, not read from the bars, which follow a resize only later.
[[nodiscard]] Ruvane::Size scrollersFor(Ruvane::Size area, Ruvane::Size document, Ruvane::Size bars);

struct ScrollPlacement {
    // Pixels the engine moves the picture by.
    Ruvane::Point translation;
    // Points the input view adds to every pointer position.
    Ruvane::Point touchOffset;
    bool setsTransform = false;
};
// Where the visible part of an original-size picture lies: the clip view's bounds count y from the document's
// bottom edge.
[[nodiscard]] ScrollPlacement scrollPlacement(int renderMode, bool hasDocument, const Ruvane::Rect& clipBounds,
                                              double documentHeight, double scale);

// The connection-state panel under the title bar's state item centred at `cx`.
[[nodiscard]] double statePanelLeft(double cx);
// The connection-state panel's width: the overseas line's texts are longer.
[[nodiscard]] double statePanelWidth(bool oversea);
// The panel's top in the page; the screen is read only in full screen.
[[nodiscard]] double statePanelTop(bool fullScreen, const std::optional<UIAdaptor::ScreenFacts>& screen);

// The floating ball's idle check: activity counts as over only once more than a second has gone by.
[[nodiscard]] bool idleTimerShouldStop(double now, double lastActivity);

// The printed forms of the log lines.
[[nodiscard]] std::string text(double value);
[[nodiscard]] std::string text(Ruvane::Size size);
[[nodiscard]] std::string text(const Ruvane::Rect& rect);

} // namespace ControlWindowGeometry
