#include "Input/CommonEvent/CombinationKeysCommonEvent.h"
#include "Input/CommonEvent/KeyboardEvent.h"
#include "Input/CommonEvent/MouseButtonCommonEvent.h"
#include "Input/CommonEvent/MouseMoveCommonEvent.h"
#include "Input/CommonEvent/MouseScrollCommonEvent.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using input::ClickableRegion;
using input::DisplaySize;
using input::MouseMoveCommonEvent;
using input::Point;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

ClickableRegion regionOf(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return ClickableRegion{{Point{left, top}, Point{right, top}, Point{right, bottom}, Point{left, bottom}}};
}

std::string absoluteMove(int32_t x, int32_t y, DisplaySize display, ClickableRegion region = {}) {
    MouseMoveCommonEvent move(0, "mouse_move_absolute", x, y);
    move.NormalizeAbsolute(display, display, region);
    return move.Serialize();
}

std::string varietyMove(int32_t x, int32_t y, DisplaySize display) {
    MouseMoveCommonEvent move(0, "mouse_move_variety_relative", x, y);
    move.NormalizeVariety(display, display);
    return move.Serialize();
}

TEST(CommonEvent, KeyEventsWriteTheCodeOrTheLabel) {
    EXPECT_EQ(input::KeyboardEvent(0, "kbd_release", 65).Serialize(), R"({"action":"kbd_release","key":65})");
    EXPECT_EQ(input::KeyboardEvent(0, "kbd_press", std::string("A")).Serialize(),
              R"({"action":"kbd_press","key":"A"})");
    EXPECT_EQ(input::KeyboardEvent(0, "kbd_press", std::string("\"Q\"")).Serialize(),
              R"({"action":"kbd_press","key":"\"Q\""})");
    EXPECT_EQ(input::KeyboardEvent(0, "kbd_press", std::string()).Serialize(), "");
    EXPECT_EQ(input::KeyboardEvent(0, "kbd_press", input::kNoKeyCode).Serialize(), "");
}

TEST(CommonEvent, ButtonScrollAndCombinationTexts) {
    EXPECT_EQ(input::MouseButtonCommonEvent(0, "mouse_press", 1).Serialize(), R"({"action":"mouse_press","button":1})");
    EXPECT_EQ(input::MouseScrollCommonEvent(0, "mouse_scroll", 0, -3).Serialize(),
              R"({"action":"mouse_scroll","delta_x":0,"delta_y":-3})");
    const std::string keys =
        R"([{"input_device":"keyboard","input_code":162},{"input_device":"keyboard","input_code":67}])";
    EXPECT_EQ(
        input::CombinationKeysCommonEvent(0, "combination_keys_press", keys).Serialize(),
        R"({"action":"combination_keys_press","input_keys":"[{\"input_device\":\"keyboard\",\"input_code\":162},{\"input_device\":\"keyboard\",\"input_code\":67}]"})");
}

TEST(CommonEvent, AMoveWritesNothingUntilNormalised) {
    const MouseMoveCommonEvent move(0, "mouse_move_absolute", 1, 2);
    EXPECT_EQ(move.normalizedX(), MouseMoveCommonEvent::kNotNormalized);
    EXPECT_EQ(move.Serialize(), "");
}

TEST(CommonEvent, AbsoluteMovesMapIntoTheRegionInclusively) {
    const DisplaySize display{1920, 1080};
    const ClickableRegion region = regionOf(100, 50, 1100, 550);
    EXPECT_EQ(absoluteMove(100, 50, display, region), R"({"action":"mouse_move_absolute","abs_x":0.0,"abs_y":0.0})");
    EXPECT_EQ(absoluteMove(1100, 550, display, region), R"({"action":"mouse_move_absolute","abs_x":1.0,"abs_y":1.0})");
    EXPECT_EQ(absoluteMove(99, 300, display, region), "");
    EXPECT_EQ(absoluteMove(1101, 300, display, region), "");
    EXPECT_EQ(absoluteMove(600, 49, display, region), "");
    EXPECT_EQ(absoluteMove(600, 551, display, region), "");

    // One unset corner coordinate is enough to measure against the display instead.
    ClickableRegion partial = region;
    partial.corners[2].x = input::kUnset;
    EXPECT_EQ(absoluteMove(960, 540, display, partial), R"({"action":"mouse_move_absolute","abs_x":0.5,"abs_y":0.5})");
}

TEST(CommonEvent, EmptyOrNegativeExtentsDropTheMove) {
    const DisplaySize display{1920, 1080};
    // Zero-width and zero-height regions would divide by zero.
    EXPECT_EQ(absoluteMove(100, 60, display, regionOf(100, 50, 100, 550)), "");
    EXPECT_EQ(absoluteMove(100, 50, display, regionOf(100, 50, 1100, 50)), "");
    // An inverted region holds no position.
    EXPECT_EQ(absoluteMove(500, 300, display, regionOf(1100, 550, 100, 50)), "");
    // Without a region the display size is the divisor.
    EXPECT_EQ(absoluteMove(5, 5, DisplaySize{0, 1080}), "");
    EXPECT_EQ(absoluteMove(5, 5, DisplaySize{1920, 0}), "");
    EXPECT_EQ(absoluteMove(5, 5, DisplaySize{-1920, 1080}), "");
    EXPECT_EQ(absoluteMove(5, 5, DisplaySize{1920, input::kUnset}), "");
    EXPECT_EQ(varietyMove(0, 0, DisplaySize{0, 0}), "");
    EXPECT_EQ(varietyMove(3, 3, DisplaySize{1920, -1}), "");
}

TEST(CommonEvent, ExtremeCoordinatesNeitherWrapNorOverflow) {
    // A region spanning the whole 32-bit range: plain 32-bit differences would wrap to negative values.
    const ClickableRegion huge = regionOf(kMin + 1, kMin + 1, kMax, kMax);
    EXPECT_EQ(absoluteMove(kMax, kMax, DisplaySize{1, 1}, huge),
              R"({"action":"mouse_move_absolute","abs_x":1.0,"abs_y":1.0})");
    EXPECT_EQ(absoluteMove(kMin + 1, kMin + 1, DisplaySize{1, 1}, huge),
              R"({"action":"mouse_move_absolute","abs_x":0.0,"abs_y":0.0})");
    EXPECT_EQ(absoluteMove(kMin, 0, DisplaySize{1, 1}, regionOf(-5, -5, kMax, kMax)), "");
    EXPECT_EQ(varietyMove(kMax, kMin + 1, DisplaySize{1, 1}),
              R"({"action":"mouse_move_variety_relative","rel_x":2147483647.0,"rel_y":-2147483647.0})");

    MouseMoveCommonEvent relative(0, "mouse_move_relative", kMax, kMin + 1);
    relative.NormalizeRelative();
    EXPECT_EQ(relative.Serialize(), R"({"action":"mouse_move_relative","delta_x":2147483647,"delta_y":-2147483647})");
}

TEST(CommonEvent, VarietyAndRelativeMovesKeepTheirForms) {
    EXPECT_EQ(varietyMove(19, -5, DisplaySize{1900, 1000}),
              R"({"action":"mouse_move_variety_relative","rel_x":0.01,"rel_y":-0.005})");
    EXPECT_EQ(varietyMove(-1900, 1000, DisplaySize{1900, 1000}),
              R"({"action":"mouse_move_variety_relative","rel_x":-1.0,"rel_y":1.0})");
    MouseMoveCommonEvent relative(0, "mouse_move_relative", -3, 7);
    relative.NormalizeRelative();
    EXPECT_EQ(relative.Serialize(), R"({"action":"mouse_move_relative","delta_x":-3,"delta_y":7})");
    // An action that is neither absolute nor relative writes the variety form.
    MouseMoveCommonEvent other(0, "unknown", 2, 4);
    other.NormalizeRelative();
    EXPECT_EQ(other.Serialize(), R"({"action":"unknown","rel_x":2.0,"rel_y":4.0})");
}

} // namespace
