#include "Module/FloatingBall/FloatingBallGeometry.h"

#include <algorithm>
#include <cmath>

namespace FloatingBallGeometry {

Point maxOrigin(double pageWidth, double pageHeight, bool fullScreenOnScreen) {
    return {pageWidth - kBallSize, pageHeight - kBallSize - (fullScreenOnScreen ? 0 : kTitleBarHeight)};
}

Point dragLimit(double pageWidth, double pageHeight, bool fullScreenOnScreen) {
    return {pageWidth, pageHeight - (fullScreenOnScreen ? 0 : kTitleBarHeight)};
}

Point defaultOrigin(Point maxOrigin) {
    return {maxOrigin.x - 94, maxOrigin.y};
}

Point menuLocation(Point ball, Point maxOrigin, double pageMaxY, double menuWidth) {
    // A menu wider than the usual one would cover the ball on its left: the real width decides both the side and
    // the distance.
    const double width = std::max(menuWidth, kMenuWidth);
    Point location;
    location.x = ball.x + width > maxOrigin.x ? ball.x - width : ball.x + kBallSize;
    location.y = ball.y + 37 < 203 ? ball.y + 159 : ball.y + 37;
    if (location.y + 10 >= pageMaxY)
        location.y = pageMaxY - 10;
    return location;
}

Point fixedBallMenuLocation(double pageMaxX, double pageMaxY) {
    return {pageMaxX - 12 - kMenuWidth, pageMaxY - 40 - 3};
}

FloatingBallFixDirection nearestEdge(Rect ball, double screenWidth, double screenHeight) {
    const double left = ball.x;
    const double bottom = ball.y;
    const double right = screenWidth - (ball.x + ball.width);
    const double top = screenHeight - (ball.y + ball.height);
    const double smallest = std::min({left, bottom, right, top});
    if (right == smallest)
        return FloatingBallFixDirection::right;
    if (top == smallest)
        return FloatingBallFixDirection::top;
    if (left == smallest)
        return FloatingBallFixDirection::left;
    return FloatingBallFixDirection::bottom;
}

Rect placeOnResizedPage(Rect ball, Point maxOrigin, FloatingBallFixDirection parkedAt, bool draggedByUser) {
    Rect frame = ball;
    if (!draggedByUser) {
        const Point place = defaultOrigin(maxOrigin);
        frame.x = place.x;
        frame.y = place.y;
    }
    frame.x = std::clamp(frame.x, 0.0, std::max(0.0, maxOrigin.x));
    frame.y = std::clamp(frame.y, 0.0, std::max(0.0, maxOrigin.y));
    if (parkedAt != FloatingBallFixDirection::normal)
        frame = parkTarget(parkedAt, frame, maxOrigin);
    return frame;
}

Rect parkTarget(FloatingBallFixDirection edge, Rect ball, Point maxOrigin) {
    switch (edge) {
    case FloatingBallFixDirection::top:
        return {ball.x, maxOrigin.y + kParkOverhang, kBallSize, kBallSize};
    case FloatingBallFixDirection::left:
        return {-kParkOverhang, ball.y, kBallSize, kBallSize};
    case FloatingBallFixDirection::right:
        return {maxOrigin.x + kParkOverhang, ball.y, kBallSize, kBallSize};
    case FloatingBallFixDirection::bottom:
        return {ball.x, -kParkOverhang, kBallSize, kBallSize};
    case FloatingBallFixDirection::normal:
        break;
    }
    return {ball.x, ball.y, kBallSize, kBallSize};
}

Point movedOrigin(Point origin, double dx, double dy, Point maxOrigin) {
    const auto pin = [](double value, double most) { return value < 0 ? 0 : std::min(value, most); };
    return {pin(origin.x + dx, maxOrigin.x), pin(origin.y + dy, maxOrigin.y)};
}

std::optional<Point> dragStep(Point pointer, Point lastPoint, Point ball, const std::optional<DragLimits>& limits) {
    Point step{pointer.x - lastPoint.x, pointer.y - lastPoint.y};
    if (std::abs(step.x) <= 1 && std::abs(step.y) <= 1)
        return std::nullopt;
    const Point limit = limits ? limits->dragLimit : Point{};
    // Past a limit the ball follows only while it still has room on both axes.
    const auto adjust = [&](double& amount, double position, double most) {
        if (position > most && !(limits && limits->maxOrigin.x > ball.x && limits->maxOrigin.y > ball.y))
            amount = 0;
        if (position < 0 && !(limits && ball.x > 0 && ball.y > 0))
            amount = 0;
    };
    adjust(step.x, pointer.x, limit.x);
    adjust(step.y, pointer.y, limit.y);
    return step;
}

double easeOut(double fraction) {
    const double t = std::clamp(fraction, 0.0, 1.0);
    return 1 - (1 - t) * (1 - t);
}

} // namespace FloatingBallGeometry
