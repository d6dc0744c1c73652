#include "Module/Home/View/TitleMenuView/HomeMenuPlacement.h"
#include "Module/Home/View/TitleMenuView/NavigationMenuActionType.h"

#include <gtest/gtest.h>

namespace {

TEST(HomeMenuPlacement, TheFunctionMenuOpensLeftOfTheButtonAndBelowIt) {
    struct Case {
        bool oversea;
        Ruvane::Point expected;
    };
    const Ruvane::Rect button(1000, 680, 29, 22);
    for (const Case& c : {Case{false, {901, 668}}, Case{true, {931, 668}}})
        EXPECT_EQ(HomeMenuPlacement::functionMenuLocation(button, c.oversea), c.expected) << c.oversea;
    // 668 up from the bottom of a 704-point page is 36 down from its top.
    EXPECT_EQ(HomeMenuPlacement::toTopLeft({901, 668}, 704), (Ruvane::Point{901, 36}));
}

TEST(NavigationMenuActionType, RawValuesOutsideTheCasesGiveNone) {
    EXPECT_EQ(navigationMenuActionType(0), NavigationMenuActionType::unknown);
    EXPECT_EQ(navigationMenuActionType(8), NavigationMenuActionType::feedback);
    EXPECT_FALSE(navigationMenuActionType(-1));
    EXPECT_FALSE(navigationMenuActionType(9));
}

} // namespace
