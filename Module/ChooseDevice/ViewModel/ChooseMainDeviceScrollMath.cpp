#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceScrollMath.h"

#include <algorithm>
#include <cmath>

namespace ChooseMainDeviceScrollMath {

namespace {

double awayFromZero(double value) {
    return value < 0 ? std::floor(value) : std::ceil(value);
}

double sign(double value) {
    return value <= 0 ? -1.0 : 1.0;
}

} // namespace

double maxCanOffset(double documentWidth, double visibleWidth) {
    return std::max(0.0, documentWidth - visibleWidth);
}

std::optional<double> wheel(const Wheel& event, double currentX, double maxOffset, double& lastDirection) {
    if (event.momentum)
        return std::nullopt;
    const double m = event.precise ? 1.0 : 5.5;
    const double dx = awayFromZero(event.deltaX * m);
    const double dy = awayFromZero(event.deltaY * m);
    double d = 0;
    if (dx <= 0 && dy <= 0)
        d = -1;
    else if (dx >= 0 && dy >= 0)
        d = 1;
    else if (std::abs(dx) > std::abs(dy))
        d = sign(dx);
    else if (std::abs(dy) > std::abs(dx))
        d = sign(dy);
    else
        d = lastDirection;
    lastDirection = d;
    const double step = std::ceil(std::sqrt(dx * dx + dy * dy) * d);
    return std::min(maxOffset, std::max(0.0, currentX - step));
}

std::optional<double> drag(double currentX, double distance, double maxOffset) {
    const double x = currentX + distance;
    if (x < 0 || x > maxOffset)
        return std::nullopt;
    return x;
}

std::optional<double> fromKnob(double fraction, double maxOffset) {
    if (!(fraction >= 0 && fraction <= 1))
        return std::nullopt;
    return fraction * maxOffset;
}

std::optional<double> knobOffset(double x, double maxOffset, double knobRange) {
    if (!(x >= 0 && x <= maxOffset))
        return std::nullopt;
    const double f = x / maxOffset;
    if (!(f >= 0 && f <= 1))
        return std::nullopt;
    return f * knobRange;
}

} // namespace ChooseMainDeviceScrollMath
