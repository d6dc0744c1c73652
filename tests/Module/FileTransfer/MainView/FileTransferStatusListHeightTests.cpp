#include "Module/FileTransfer/View/FileTransferStatusListHeight.h"

#include <gtest/gtest.h>

namespace {

using Height = FileTransferStatusListHeight;

TEST(FileTransferStatusListHeight, ADragIsTakenOnlyWhileTheBoxAndThePanesKeepTheirRoom) {
    struct Case {
        double height, dy, viewHeight;
        std::optional<Height> expected;
    };
    const Case cases[] = {
        // Up by 40 in a 616-point view: the share follows the view.
        {250, 40, 616, Height::proportion(290.0 / 616)},
        // Down to exactly 184 is refused; one point above is taken.
        {200, -16, 616, std::nullopt},
        {200, -15, 616, Height::proportion(185.0 / 616)},
        // The view must stay more than 286 points taller than the box.
        {300, 30, 616, std::nullopt},
        {300, 29, 616, Height::proportion(329.0 / 616)},
        // A view too small for any box.
        {200, 10, 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Height::afterDrag(c.height, c.dy, c.viewHeight), c.expected)
            << c.height << " by " << c.dy << " in " << c.viewHeight;
}

TEST(FileTransferStatusListHeight, AResizeRaisesALowBoxAndShrinksABoxThatCrowdsThePanes) {
    struct Case {
        double height, viewHeight;
        std::optional<Height> expected;
    };
    const Case cases[] = {
        {271, 616, std::nullopt},
        {183, 616, Height::fixed(184)},
        {184, 616, std::nullopt},
        // No taller than box + 286: the box gives way, even below 184 ...
        {330, 616, Height::fixed(330)},
        {300, 450, Height::fixed(164)},
        // ... and the next resize brings it back up.
        {164, 450, Height::fixed(184)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Height::afterResize(c.height, c.viewHeight), c.expected) << c.height << " in " << c.viewHeight;
}

TEST(FileTransferStatusListHeight, ARestoredBoxTakesTheStoredShareOrTheDefault) {
    EXPECT_DOUBLE_EQ(Height::restored(std::nullopt).resolve(616), 0.44 * 616);
    EXPECT_DOUBLE_EQ(Height::restored(0.3).resolve(1000), 300);
    EXPECT_DOUBLE_EQ(Height::fixed(184).resolve(1000), 184);
}

} // namespace
