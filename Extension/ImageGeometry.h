#pragma once

#include <vector>

// Sizes and rectangles of the image and view helpers, in points, origin at the top-left.
struct GeometrySize {
    double width = 0;
    double height = 0;
    friend bool operator==(const GeometrySize&, const GeometrySize&) = default;
};

struct GeometryRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const GeometryRect&, const GeometryRect&) = default;
};

// Where a source of the given size is drawn so that it fills a canvas of the target size: scaled by the larger of
// the two ratios, rounded up to whole points, centred (the overflowing side gets a negative origin). An empty source
// gives an empty rectangle.
[[nodiscard]] GeometryRect aspectFillRect(GeometrySize source, GeometrySize target);

// Where a source is drawn so that the whole of it fits a canvas of the target size: scaled by the smaller of the two
// ratios, centred. An empty source gives an empty rectangle.
[[nodiscard]] GeometryRect aspectFitRect(GeometrySize source, GeometrySize target);

// The size a source takes when scaled just enough to cover the target, keeping its proportions (not cropped).
// An empty source keeps its size.
[[nodiscard]] GeometrySize coverSize(GeometrySize source, GeometrySize target);

enum class RectEdge { left, right, top, bottom, all };

// The edges an edge list stands for, `all` expanded to top, bottom, left, right.
[[nodiscard]] std::vector<RectEdge> expandEdges(const std::vector<RectEdge>& edges);
// The frame of a border line of the given width along one edge of a view of the given size.
[[nodiscard]] GeometryRect borderFrame(RectEdge edge, GeometrySize view, double width);
