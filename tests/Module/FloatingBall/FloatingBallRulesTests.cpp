// The custom-bitrate scale, the speed bar's value rule and the ball's placement rules.

#include "Module/FloatingBall/CustomBitrateScale.h"
#include "Module/FloatingBall/FloatingBallGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace FloatingBallGeometry;
using D = FloatingBallFixDirection;

// The scale is linear between fixed points: 30 lies 10/80 of the way from 20 to 100, so its
// position is 0.4 + 0.125 × 0.32 = 0.44. A bitrate outside 1 to 500 gets that same position, and
// one above 400 already sits at the end.
TEST(CustomBitrateScaleTest, BitratesSitAtTheirPositions) {
    const std::pair<std::int64_t, double> cases[] = {{1, 0},      {20, 0.4},   {100, 0.72}, {200, 0.92},
                                                     {400, 0.99}, {401, 1},    {500, 1},    {30, 0.44},
                                                     {0, 0.44},   {501, 0.44}, {-5, 0.44}};
    for (const auto& [bitrate, position] : cases)
        EXPECT_NEAR(CustomBitrateScale::convertBitrateToProgress(bitrate), position, 1e-12) << bitrate;
}

// The inverse rounds to steps that grow with the bitrate: 0.93 lies 1/7 of the way from 200 to
// 400, about 229, and gives 250. Positions outside 0 to 1 give 30.
TEST(CustomBitrateScaleTest, PositionsGiveBitratesInTheirSteps) {
    const std::pair<double, std::int64_t> cases[] = {{0, 1},     {0.4, 20},   {0.5, 45},   {0.72, 100},
                                                     {0.8, 140}, {0.93, 250}, {0.99, 400}, {0.995, 500},
                                                     {1, 500},   {-0.1, 30},  {1.1, 30}};
    for (const auto& [position, bitrate] : cases)
        EXPECT_EQ(CustomBitrateScale::convertProgressToBitrate(position), bitrate) << position;
}

// Nineteen steps share the first 0.4 of the track, and most of these positions have no exact
// binary form. Converting back by cutting off the fraction could lose one, so this range is
// checked value by value.
TEST(CustomBitrateScaleTest, EveryLowBitrateReadsBackAsItself) {
    for (std::int64_t bitrate = 1; bitrate <= 20; ++bitrate)
        EXPECT_EQ(CustomBitrateScale::convertProgressToBitrate(CustomBitrateScale::convertBitrateToProgress(bitrate)),
                  bitrate);
}

// Nine steps cover 170 points, about 18.9 each. At 85 the value is 1 + 4.5 = 5.5, which rounds up
// to 6.
TEST(ControlBarRuleTest, PositionsOnTheTrackGiveValuesAndNothingOutside) {
    const std::pair<double, std::optional<int>> cases[] = {{0, 1},    {170, 10},          {85, 6},
                                                           {18.9, 2}, {-1, std::nullopt}, {171, std::nullopt}};
    for (const auto& [x, expected] : cases) {
        // Starts outside the range 1 to 10, so a hit that forgot to write its result would be
        // noticed.
        int value = -7;
        const bool hit = ControlBarRule::valueAt(x, 170, 1, 10, value);
        EXPECT_EQ(hit, expected.has_value()) << x;
        if (expected) {
            EXPECT_EQ(value, *expected) << x;
        }
    }
    int value = -7;
    // A track without width has to be refused before the position is divided by it.
    EXPECT_FALSE(ControlBarRule::valueAt(0, 0, 1, 10, value));
    // Value 4 is three of the nine steps above the minimum, so a third of the track is filled.
    EXPECT_DOUBLE_EQ(ControlBarRule::fillWidth(4, 170, 1, 10), 170 * 3 / 9.0);
}

TEST(FloatingBallGeometryTest, TheMenuOpensBesideTheBall) {
    // A 1000 × 700 page in a window: largest origin (956, 616).
    const Point most = maxOrigin(1000, 700, false);
    // 1000 - 44 = 956, and 700 - 44 - 40 = 616. With the flag set the 40 points are not taken off,
    // which gives 656.
    EXPECT_EQ(most, (Point{956, 616}));
    EXPECT_EQ(maxOrigin(1000, 700, true), (Point{956, 656}));
    EXPECT_EQ(dragLimit(1000, 700, false), (Point{1000, 660}));
    EXPECT_EQ(defaultOrigin(most), (Point{862, 616}));
    // The default menu is 180 wide. From x = 776 it ends at 776 + 44 + 180 = 1000 and just fits;
    // from 777 it opens to the left at 777 - 180 = 597. Its y is the ball's plus 37, but 660 + 37
    // = 697 is held to 690, and a ball at 20 has its menu raised to 179.
    const std::pair<Point, Point> cases[] = {
        {{776, 300}, {820, 337}}, {{777, 300}, {597, 337}}, {{100, 20}, {144, 179}},
        {{100, 166}, {144, 203}}, {{100, 660}, {144, 690}},
    };
    for (const auto& [ball, menu] : cases)
        EXPECT_EQ(menuLocation(ball, most, 700), menu) << ball.x << "," << ball.y;
    // A menu 227 wide: it goes left sooner, and on the left its right edge meets the ball's left edge.
    const std::pair<Point, Point> wide[] = {{{729, 300}, {773, 337}}, {{730, 300}, {503, 337}}};
    for (const auto& [ball, menu] : wide) {
        EXPECT_EQ(menuLocation(ball, most, 700, 227), menu) << ball.x;
        // States the rule apart from the exact numbers: the menu lies wholly to one side and never
        // covers the ball.
        EXPECT_TRUE(menu.x >= ball.x + kBallSize || menu.x + 227 <= ball.x) << ball.x;
    }
    EXPECT_EQ(fixedBallMenuLocation(1000, 700), (Point{808, 657}));
}

TEST(FloatingBallGeometryTest, TheNearestEdgeBreaksTiesRightTopLeftBottom) {
    struct Case {
        Rect ball;
        D edge;
    };
    // A 1000 × 800 screen.
    const Case cases[] = {
        {{900, 700, 44, 44}, D::right}, // right and top both 56
        {{100, 756, 44, 44}, D::top},   // top 0, left 100
        {{0, 300, 44, 44}, D::left},    {{300, 0, 44, 44}, D::bottom},
        {{0, 756, 44, 44}, D::top},   // top and left both 0
        {{956, 0, 44, 44}, D::right}, // right and bottom both 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearestEdge(c.ball, 1000, 800), c.edge) << c.ball.x << "," << c.ball.y;
}

TEST(FloatingBallGeometryTest, ParkingLeavesFourteenPointsInside) {
    const Rect ball{400, 200, 44, 44};
    const Point most{956, 616};
    // Parking pushes the ball 30 points past the limit on one axis, leaving 44 - 30 = 14 visible,
    // and keeps the other coordinate. At the top that is 616 + 30 = 646.
    EXPECT_EQ(parkTarget(D::top, ball, most), (Rect{400, 646, 44, 44}));
    EXPECT_EQ(parkTarget(D::left, ball, most), (Rect{-30, 200, 44, 44}));
    EXPECT_EQ(parkTarget(D::right, ball, most), (Rect{986, 200, 44, 44}));
    EXPECT_EQ(parkTarget(D::bottom, ball, most), (Rect{400, -30, 44, 44}));
    // Each axis is clamped separately: 10 - 50 becomes 0 and 600 + 40 becomes 616.
    EXPECT_EQ(movedOrigin({10, 600}, -50, 40, most), (Point{0, 616}));
    EXPECT_DOUBLE_EQ(easeOut(0.5), 0.75);
}

TEST(FloatingBallGeometryTest, DragStepsAddUpAndStopAtTheLimits) {
    // The first point limits the pointer, the second the ball's origin; both match a 1000 × 700
    // page in a window.
    const DragLimits limits{{1000, 660}, {956, 616}};
    // The arguments are the pointer now, the pointer at the last step, and the ball's origin. A
    // move of one point is too small and gives no step, while 1.5 on one axis lets the smaller
    // movement on the other through as well.
    EXPECT_FALSE(dragStep({101, 100.5}, {100, 100}, {300, 300}, limits));
    EXPECT_EQ(dragStep({101.5, 100.5}, {100, 100}, {300, 300}, limits), (Point{1.5, 0.5}));
    // Past the right limit with the ball already at its largest x: no horizontal movement.
    EXPECT_EQ(dragStep({1005, 310}, {990, 300}, {956, 300}, limits), (Point{0, 10}));
    // Left of the window with the ball at y = 0: horizontal movement stops as well.
    EXPECT_EQ(dragStep({-3, 10}, {5, 5}, {40, 0}, limits), (Point{0, 5}));
    EXPECT_EQ(dragStep({-3, 10}, {5, 5}, {40, 20}, limits), (Point{-8, 5}));
    // Missing limits give a step of zero, which is not the same as no step.
    EXPECT_EQ(dragStep({-3, 10}, {5, 5}, {40, 20}, std::nullopt), (Point{0, 0}));
}

} // namespace

namespace {

// A full-screen page that takes its screen's size only after the ball was first shown (1440 x 900 after a window
// of 960 x 600), and a full-screen window moved between screens.
TEST(FloatingBallPlacementTest, TheBallTheUserLeftAloneFollowsTheDefaultPlaceOfTheResizedPage) {
    // The default origin lies 94 points left of the largest x, so the ball starts at 960 - 44 - 94
    // = 822.
    const Point windowed = maxOrigin(960, 600, true);
    const Point full = maxOrigin(1440, 900, true);
    const Point larger = maxOrigin(1920, 1080, true);
    const Point shown = defaultOrigin(windowed);
    ASSERT_EQ(shown.x, 822);
    struct Case {
        const char* name;
        Rect ball;
        Point most;
        D parkedAt;
        bool dragged;
        Rect expected;
    };
    // An untouched ball is given the new page's default place: 1440 - 44 - 94 = 1302. Parked at
    // the top it keeps its 30 points beyond the limit, 856 + 30 = 886. A dragged ball moves only
    // as far as the new limits require, and one parked right goes to 1396 + 30 = 1426.
    const Case cases[] = {
        {"first shown on the windowed page", {shown.x, shown.y, 44, 44}, full, D::normal, false, {1302, 856, 44, 44}},
        {"parked at the top meanwhile", {shown.x, windowed.y + 30, 44, 44}, full, D::top, false, {1302, 886, 44, 44}},
        {"to a larger screen", {1302, 856, 44, 44}, larger, D::normal, false, {1782, 1036, 44, 44}},
        {"to a smaller screen", {1782, 1036, 44, 44}, full, D::normal, false, {1302, 856, 44, 44}},
        {"dragged: stays", {400, 300, 44, 44}, larger, D::normal, true, {400, 300, 44, 44}},
        {"dragged, past the smaller page: inside it", {1800, 1000, 44, 44}, full, D::normal, true, {1396, 856, 44, 44}},
        {"dragged and parked right: on the new right edge",
         {1906, 500, 44, 44},
         full,
         D::right,
         true,
         {1426, 500, 44, 44}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeOnResizedPage(c.ball, c.most, c.parkedAt, c.dragged), c.expected) << c.name;
}

} // namespace
