#include "Extension/ImageGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageGeometry, AspectFillCoversTheCanvasCentred) {
    EXPECT_EQ(aspectFillRect({200, 100}, {100, 100}), (GeometryRect{-50, 0, 200, 100}));
    EXPECT_EQ(aspectFillRect({100, 300}, {300, 300}), (GeometryRect{0, -300, 300, 900}));
    // Drawn sizes are rounded up to whole points.
    EXPECT_EQ(aspectFillRect({3, 2}, {10, 5}), (GeometryRect{0, -1, 10, 7}));
    EXPECT_EQ(aspectFillRect({0, 100}, {100, 100}), GeometryRect{});
}

TEST(ImageGeometry, CoverKeepsProportionsWithoutCropping) {
    EXPECT_EQ(coverSize({200, 100}, {100, 100}), (GeometrySize{200, 100}));
    EXPECT_EQ(coverSize({20, 10}, {100, 100}), (GeometrySize{200, 100}));
    EXPECT_EQ(coverSize({0, 10}, {100, 100}), (GeometrySize{0, 10}));
}

TEST(ImageGeometry, BorderFramesFollowTheirEdges) {
    const auto edges = expandEdges({RectEdge::all});
    ASSERT_EQ(edges, (std::vector<RectEdge>{RectEdge::top, RectEdge::bottom, RectEdge::left, RectEdge::right}));
    const GeometrySize view{100, 40};
    EXPECT_EQ(borderFrame(RectEdge::top, view, 1), (GeometryRect{0, 0, 100, 1}));
    EXPECT_EQ(borderFrame(RectEdge::bottom, view, 1), (GeometryRect{0, 39, 100, 1}));
    EXPECT_EQ(borderFrame(RectEdge::left, view, 1), (GeometryRect{0, 0, 1, 40}));
    EXPECT_EQ(borderFrame(RectEdge::right, view, 1), (GeometryRect{99, 0, 1, 40}));
    EXPECT_TRUE(expandEdges({}).empty());
}

} // namespace
