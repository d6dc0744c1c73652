// Where the row menu and the sort-order pop-up go, in the list view's bottom-left coordinates.

#include "Module/ApplicationList/View/ApplicationListViewPlacement.h"

#include <gtest/gtest.h>

namespace {

using Ruvane::Point;
using Ruvane::Rect;

TEST(ApplicationListViewPlacement, TheMenuOpensBelowTheButtonUnlessItWouldComeTooNearTheBottom) {
    struct Case {
        const char* what;
        Rect button;
        Point origin;
    };
    // One item: 22 high, 100 wide. The button is 24 square, its left edge at 340.
    const Ruvane::Size menu{100, 22};
    const Case cases[] = {
        {"high up: top edge 13 below the button", {340, 400, 24, 24}, {302, 387}},
        // 22 + 18 = 40: a lower edge 41 above the bottom still leaves room.
        {"just enough room", {340, 41, 24, 24}, {302, 28}},
        {"exactly menu height + 18: above, lower edge 13 over the top", {340, 40, 24, 24}, {302, 40 + 24 + 13 + 22}},
        {"at the bottom", {340, 0, 24, 24}, {302, 24 + 13 + 22}},
        {"partly below the view", {340, -10, 24, 24}, {302, 14 + 13 + 22}},
    };
    for (const auto& c : cases) {
        const Point origin = ApplicationListViewPlacement::itemMenuOrigin(c.button, menu);
        EXPECT_EQ(origin, c.origin) << c.what;
    }
    // A taller menu flips sooner: three items need 66 + 18.
    EXPECT_EQ(ApplicationListViewPlacement::itemMenuOrigin({0, 84, 24, 24}, {118, 66}),
              (Point{-47, 84 + 24 + 13 + 66}));
    EXPECT_EQ(ApplicationListViewPlacement::itemMenuOrigin({0, 85, 24, 24}, {118, 66}), (Point{-47, 72}));
}

TEST(ApplicationListViewPlacement, TheOrderPopupHangsFromTheMiddleOfTheStatusRowsLowerEdge) {
    EXPECT_EQ(ApplicationListViewPlacement::orderPopupFixPoint({0, 520, 380, 48}), (Point{190, 520}));
    EXPECT_EQ(ApplicationListViewPlacement::orderPopupFixPoint({10, 0, 100, 48}), (Point{60, 0}));
}

} // namespace
