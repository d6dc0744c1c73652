#include "Extension/ImageGeometry.h"

#include <algorithm>
#include <cmath>

GeometryRect aspectFillRect(GeometrySize source, GeometrySize target) {
    if (source.width <= 0 || source.height <= 0) {
        return {};
    }
    const double scale = std::max(target.width / source.width, target.height / source.height);
    const double width = std::ceil(source.width * scale);
    const double height = std::ceil(source.height * scale);
    return {(target.width - width) * 0.5, (target.height - height) * 0.5, width, height};
}

GeometryRect aspectFitRect(GeometrySize source, GeometrySize target) {
    if (source.width <= 0 || source.height <= 0) {
        return {};
    }
    const double scale = std::min(target.width / source.width, target.height / source.height);
    const double width = source.width * scale;
    const double height = source.height * scale;
    return {(target.width - width) * 0.5, (target.height - height) * 0.5, width, height};
}

GeometrySize coverSize(GeometrySize source, GeometrySize target) {
    if (source.width <= 0 || source.height <= 0) {
        return source;
    }
    const double scale = std::max(target.width / source.width, target.height / source.height);
    return {source.width * scale, source.height * scale};
}

std::vector<RectEdge> expandEdges(const std::vector<RectEdge>& edges) {
    std::vector<RectEdge> result;
    for (RectEdge edge : edges) {
        if (edge == RectEdge::all) {
            result.insert(result.end(), {RectEdge::top, RectEdge::bottom, RectEdge::left, RectEdge::right});
        } else {
            result.push_back(edge);
        }
    }
    return result;
}

GeometryRect borderFrame(RectEdge edge, GeometrySize view, double width) {
    switch (edge) {
    case RectEdge::left:
        return {0, 0, width, view.height};
    case RectEdge::right:
        return {view.width - width, 0, width, view.height};
    case RectEdge::top:
        return {0, 0, view.width, width};
    case RectEdge::bottom:
        return {0, view.height - width, view.width, width};
    case RectEdge::all:
        break;
    }
    return {};
}
