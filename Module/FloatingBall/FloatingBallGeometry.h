#pragma once

#include "Module/FloatingBall/FloatingBallMenuTypes.h"

#include <optional>

// Where the floating ball may go, where it parks and where its menu opens. Page coordinates with the origin at the
// bottom left, in points, as the placement rules are written; the views convert once.
namespace FloatingBallGeometry {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr double kBallSize = 44;
inline constexpr double kTitleBarHeight = 40;
// A parked ball lies this far past its largest origin, so 14 pt of it stay visible.
inline constexpr double kParkOverhang = 30;
inline constexpr double kMenuWidth = 180;
inline constexpr double kParkDelay = 0.5;
inline constexpr double kParkDuration = 0.2;

// The largest origin; the title bar stays free unless the window is in full screen on a screen.
[[nodiscard]] Point maxOrigin(double pageWidth, double pageHeight, bool fullScreenOnScreen);
[[nodiscard]] Point dragLimit(double pageWidth, double pageHeight, bool fullScreenOnScreen);
[[nodiscard]] Point defaultOrigin(Point maxOrigin);
// Beside the ball: right of it when the menu fits, else left, its right edge at the ball's left; lower near the
// bottom; never above the page. `menuWidth` is the menu's own width as it will show.
[[nodiscard]] Point menuLocation(Point ballOrigin, Point maxOrigin, double pageMaxY, double menuWidth = kMenuWidth);
[[nodiscard]] Point fixedBallMenuLocation(double pageMaxX, double pageMaxY);
// Ties go right, then top, then left, then bottom. Right and top are measured to the main screen's size.
[[nodiscard]] FloatingBallFixDirection nearestEdge(Rect ball, double screenWidth, double screenHeight);
[[nodiscard]] Rect parkTarget(FloatingBallFixDirection edge, Rect ball, Point maxOrigin);
// The ball on a page that changed size (`maxOrigin` is the new page's): one the user never dragged takes the
// page's default place, a dragged one stays where it was; either stays inside the page, on its edge when parked.
[[nodiscard]] Rect placeOnResizedPage(Rect ball, Point maxOrigin, FloatingBallFixDirection parkedAt,
                                      bool draggedByUser);
// A drag step: below 0 pins to 0, above the largest origin pins to it.
[[nodiscard]] Point movedOrigin(Point origin, double dx, double dy, Point maxOrigin);

// One drag step of the ball: the distance to apply, or nothing while the pointer has not moved more than 1 pt
// from the last used position. `limits` is null without a delegate.
struct DragLimits {
    Point dragLimit;
    Point maxOrigin;
};
[[nodiscard]] std::optional<Point> dragStep(Point pointer, Point lastPoint, Point ballOrigin,
                                            const std::optional<DragLimits>& limits);

// Ease-out progress of the parking animation at a fraction of its duration.
[[nodiscard]] double easeOut(double fraction);

} // namespace FloatingBallGeometry
