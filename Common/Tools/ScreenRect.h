#pragma once

// A rectangle in the global screen space of window placement: points, origin at the bottom-left corner of the
// primary screen, y upwards. Converted to the toolkit's top-left space only where windows are moved.
struct ScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] bool isZero() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};
