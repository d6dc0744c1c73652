#include "Module/Home/View/CustomPageGeometry.h"

#include <algorithm>

std::optional<int> CustomPageGeometry::hit(Point point, double height) const {
    for (int i = 0; i < count; ++i) {
        const Point c = center(i, height);
        if (point.x >= c.x - size / 2 && point.x <= c.x + size / 2 && point.y >= c.y - size / 2 &&
            point.y <= c.y + size / 2)
            return i;
    }
    return std::nullopt;
}

int CustomPageGeometry::clamp(int page) const {
    if (count <= 0)
        return 0;
    return std::clamp(page, 0, count - 1);
}
