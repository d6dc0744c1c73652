#pragma once

#include <optional>

// Where the page dots sit: dot i is a square of side `size` centred at (i * (size + spacing) + size / 2, the
// vertical middle of the control).
struct CustomPageGeometry {
    int count = 0;
    double size = 8;
    double spacing = 8;

    struct Point {
        double x = 0;
        double y = 0;
    };

    [[nodiscard]] double rowWidth() const { return count > 0 ? (count - 1) * spacing + count * size : 0; }
    [[nodiscard]] Point center(int index, double height) const {
        return {index * (size + spacing) + size / 2, height / 2};
    }
    // The first dot whose square holds the point.
    [[nodiscard]] std::optional<int> hit(Point point, double height) const;
    // Whether a page can be selected: only pages of built dots.
    [[nodiscard]] bool holds(int page) const { return page >= 0 && page < count; }
    // A page kept across a rebuild, moved into the new row.
    [[nodiscard]] int clamp(int page) const;
};
