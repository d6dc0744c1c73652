// The chooser strip's scroll maths and its drag bar: wheel and trackpad steps, drag steps at the ends, the knob's
// fractions and where the strip puts the knob.

#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceControlBarState.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDeviceScrollMath.h"

#include <gtest/gtest.h>

namespace {

namespace M = ChooseMainDeviceScrollMath;

TEST(ChooseMainDeviceScroll, WheelSteps) {
    struct Case {
        const char* name;
        M::Wheel wheel;
        double x;
        double lastDirection;
        std::optional<double> result;
        double direction;
    };
    const Case cases[] = {
        {"line wheel left: 6 toward the end", {-1, 0, false, false}, 100, 0, 106, -1},
        {"trackpad 0.4: 1 toward the start", {0.4, 0, true, false}, 100, 0, 99, 1},
        {"vertical wheel scrolls the strip", {0, -2, false, false}, 100, 0, 111, -1},
        {"equal and opposite: the last direction", {3, -3, true, false}, 100, -1, 104, -1},
        {"equal and opposite before any: no step", {3, -3, true, false}, 100, 0, 100, 0},
        {"larger magnitude decides", {-1, 3, true, false}, 100, 1, 96, 1},
        {"clamped at the start", {0, 5, false, false}, 10, 0, 0, 1},
        {"clamped at the end", {0, -50, false, false}, 480, 0, 500, -1},
        {"momentum does nothing", {-5, 0, true, true}, 100, 1, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        double last = c.lastDirection;
        EXPECT_EQ(M::wheel(c.wheel, c.x, 500, last), c.result) << c.name;
        EXPECT_EQ(last, c.direction) << c.name;
    }
    double last = 0;
    // Nothing to scroll: every step lands on 0.
    EXPECT_EQ(M::wheel({-1, 0, false, false}, 0, 0, last), 0);
}

TEST(ChooseMainDeviceScroll, DragStepsPastAnEndAreDroppedWhole) {
    EXPECT_EQ(M::drag(100, 30, 500), 130);
    EXPECT_EQ(M::drag(490, 20, 500), std::nullopt);
    EXPECT_EQ(M::drag(5, -6, 500), std::nullopt);
    EXPECT_EQ(M::drag(5, -5, 500), 0);
    EXPECT_EQ(M::drag(0, 0, 0), 0);
    EXPECT_EQ(M::drag(0, 1, 0), std::nullopt);
    EXPECT_EQ(M::maxCanOffset(1296, 800), 496);
    EXPECT_EQ(M::maxCanOffset(600, 800), 0);
}

TEST(ChooseMainDeviceScroll, KnobAndStripFollowEachOther) {
    EXPECT_EQ(M::fromKnob(0.5, 496), 248);
    EXPECT_EQ(M::fromKnob(1.5, 496), std::nullopt);
    EXPECT_EQ(M::fromKnob(0.5, 0), 0);
    EXPECT_EQ(M::knobOffset(248, 496, 94), 47);
    EXPECT_EQ(M::knobOffset(600, 496, 94), std::nullopt);
    // Nothing to scroll: the knob stays.
    EXPECT_EQ(M::knobOffset(0, 0, 94), std::nullopt);
}

TEST(ChooseMainDeviceControlBar, TheKnobMovesByThePointersTravelWithinItsTrack) {
    ChooseMainDeviceControlBarState bar(30);
    bar.setTrackWidth(124);
    bar.mouseDown(10);
    EXPECT_EQ(bar.mouseDragged(57), 0.5);
    EXPECT_TRUE(bar.isInDragg());
    EXPECT_EQ(bar.currentOffset(), 47);
    // Past the end of its range: clamped at 94.
    EXPECT_EQ(bar.mouseDragged(120), 1.0);
    EXPECT_EQ(bar.currentOffset(), 94);
    // Left of the track or past its width: nothing moves, nothing is told.
    EXPECT_EQ(bar.mouseDragged(-1), std::nullopt);
    EXPECT_EQ(bar.mouseDragged(125), std::nullopt);
    EXPECT_EQ(bar.currentOffset(), 94);
    bar.mouseUp();
    EXPECT_FALSE(bar.isInDragg());

    // The strip places the knob outright, whatever the last grab.
    bar.place(0.25 * bar.range());
    EXPECT_EQ(bar.currentOffset(), 23.5);
    // A later drag continues from there by the pointer's travel.
    bar.mouseDown(60);
    EXPECT_EQ(bar.mouseDragged(70), (23.5 + 10) / 94);
}

} // namespace
