#pragma once

#include <algorithm>

// Geometry of the widget set. Frames use a bottom-left origin with y growing upwards, as the layout rules of the
// kit are written; the Qt boundary converts them once (GeometryQt.h). Rectangles of views that are drawn top-down
// (buttons, the outline list's document) say so where they are used.
namespace Ruvane {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rect() = default;
    Rect(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}
    Rect(Point origin, Size size) : x(origin.x), y(origin.y), width(size.width), height(size.height) {}

    [[nodiscard]] Point origin() const { return {x, y}; }
    [[nodiscard]] Size size() const { return {width, height}; }
    [[nodiscard]] double minX() const { return x; }
    [[nodiscard]] double minY() const { return y; }
    [[nodiscard]] double maxX() const { return x + width; }
    [[nodiscard]] double maxY() const { return y + height; }
    [[nodiscard]] double midX() const { return x + width / 2; }
    [[nodiscard]] double midY() const { return y + height / 2; }
    [[nodiscard]] bool isEmpty() const { return width <= 0 || height <= 0; }
    // Half-open on the far edges, like a mouse-in-rect test.
    [[nodiscard]] bool contains(Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The rectangle scaled by `factor` about its centre.
[[nodiscard]] inline Rect scaledAboutCentre(const Rect& r, double factor) {
    return {r.x + (r.width - factor * r.width) / 2, r.y + (r.height - factor * r.height) / 2, factor * r.width,
            factor * r.height};
}

[[nodiscard]] inline Rect insetBy(const Rect& r, const EdgeInsets& in) {
    return {r.x + in.left, r.y + in.bottom, r.width - in.left - in.right, r.height - in.top - in.bottom};
}

[[nodiscard]] inline double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

} // namespace Ruvane
