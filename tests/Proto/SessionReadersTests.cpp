#include "Proto/RemoteCursor.h"
#include "Proto/ScreenSourcesReader.h"
#include "Proto/SystemMetricsReader.h"
#include "Proto/VexoPb.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

VexoPb_ScreenSources screens(std::initializer_list<int> ids, int current) {
    VexoPb_ScreenSources sources;
    for (int id : ids) {
        sources.add_screens()->set_id(id);
    }
    sources.set_current_screen_id(current);
    return sources;
}

TEST(ScreenSourcesReader, PicksTheListedCurrentScreen) {
    const auto selection = ScreenSourcesReader::select(screens({4, 7, 9}, 7));
    EXPECT_EQ(selection.current, 1u);
    EXPECT_FALSE(selection.askSwitch);
}

TEST(ScreenSourcesReader, AnUnlistedCurrentIdMakesTheFirstScreenCurrent) {
    const auto selection = ScreenSourcesReader::select(screens({4, 7}, 3));
    EXPECT_EQ(selection.current, 0u);
    EXPECT_TRUE(selection.askSwitch);
}

TEST(ScreenSourcesReader, AnEmptyListAsksForNoSwitch) {
    const auto selection = ScreenSourcesReader::select(screens({}, 3));
    EXPECT_FALSE(selection.current.has_value());
    EXPECT_FALSE(selection.askSwitch);
}

TEST(ScreenSourcesReader, AbsentSizesAndUnnamedTypes) {
    VexoPb_Screen screen;
    EXPECT_EQ(ScreenSourcesReader::currentResolution(screen), (PixelSize{0, 0}));
    EXPECT_EQ(ScreenSourcesReader::initResolution(screen), (PixelSize{0, 0}));
    screen.mutable_init_resolution()->set_width(1920);
    screen.mutable_init_resolution()->set_height(1080);
    screen.mutable_init_resolution()->set_left(-5);
    EXPECT_EQ(ScreenSourcesReader::initResolution(screen), (PixelSize{1920, 1080}));
    screen.set_screen_type(static_cast<vexo_pb::ScreenType>(9));
    EXPECT_EQ(ScreenSourcesReader::screenType(screen), vexo_pb::ScreenType_Physics);
    screen.set_screen_type(vexo_pb::ScreenType_Super);
    EXPECT_EQ(ScreenSourcesReader::screenType(screen), vexo_pb::ScreenType_Super);
}

VexoPb_SystemMetrics answer(std::initializer_list<int> metrics, bool withSetting, bool keepMute, bool permanent,
                            bool autoLock, bool privateScreen) {
    VexoPb_SystemMetrics result;
    for (int metric : metrics) {
        result.add_metrics(static_cast<VexoPb_SystemMetrics::Metric>(metric));
    }
    if (withSetting) {
        auto* setting = result.mutable_setting();
        setting->set_keep_mute(keepMute);
        setting->set_mute_permanent(permanent);
        setting->set_auto_lock(autoLock);
        setting->set_private_screen(privateScreen);
    }
    return result;
}

FeatureLevels fullLevels() {
    FeatureLevels levels;
    levels.systemMetrics = 3;
    levels.simpleAction = 2;
    return levels;
}

TEST(SystemMetricsReader, SettingEntriesApplyTheSettings) {
    const DeviceSafetyStates before{false, false, false, false};
    const auto outcome =
        SystemMetricsReader::apply(answer({1, 2, 9}, true, true, true, true, true), fullLevels(), before);
    EXPECT_EQ(outcome.states, (DeviceSafetyStates{true, false, true, true})) << "muted, not temporarily";
    EXPECT_EQ(outcome.unknownMetrics, std::vector<int>{9});

    const auto temporary =
        SystemMetricsReader::apply(answer({2}, true, true, false, false, false), fullLevels(), before);
    EXPECT_EQ(temporary.states, (DeviceSafetyStates{true, true, false, false}));
}

TEST(SystemMetricsReader, WithoutASettingEntryNothingChanges) {
    const DeviceSafetyStates before{true, true, true, true};
    const auto outcome =
        SystemMetricsReader::apply(answer({0, 1}, true, false, false, false, false), fullLevels(), before);
    EXPECT_EQ(outcome.states, before);
}

TEST(SystemMetricsReader, AnAbsentSettingReadsAsAllFalse) {
    const DeviceSafetyStates before{true, true, true, true};
    const auto outcome =
        SystemMetricsReader::apply(answer({2, 2}, false, false, false, false, false), fullLevels(), before);
    EXPECT_EQ(outcome.states, (DeviceSafetyStates{false, false, false, false}));
}

TEST(SystemMetricsReader, FeatureLevelsLimitWhatIsTaken) {
    const DeviceSafetyStates before{true, true, true, true};
    const auto all = answer({2}, true, false, false, true, true);
    // unknown levels: mute states stay, the other two become false
    EXPECT_EQ(SystemMetricsReader::apply(all, FeatureLevels{}, before).states,
              (DeviceSafetyStates{true, true, false, false}));
    FeatureLevels partial;
    partial.systemMetrics = 2;
    partial.simpleAction = 2;
    EXPECT_EQ(SystemMetricsReader::apply(all, partial, before).states, (DeviceSafetyStates{false, false, true, false}));
}

VexoPb_CursorShape imageShape(int width, int height, int x, int y) {
    VexoPb_CursorShape shape;
    shape.set_width(width);
    shape.set_height(height);
    shape.set_pos_x(x);
    shape.set_pos_y(y);
    shape.set_byte_value("image");
    return shape;
}

TEST(RemoteCursor, KindFollowsImageAndCursorType) {
    VexoPb_CursorShape shape;
    shape.set_cursor_type(-1);
    EXPECT_EQ(RemoteCursor::kind(shape), RemoteCursor::Kind::hidden);
    shape.set_cursor_type(32513);
    EXPECT_EQ(RemoteCursor::kind(shape), RemoteCursor::Kind::standard);
    EXPECT_EQ(RemoteCursor::kind(imageShape(32, 32, 0, 0)), RemoteCursor::Kind::image);
    EXPECT_EQ(RemoteCursor::kind(imageShape(0, 32, 0, 0)), RemoteCursor::Kind::ignored);
    EXPECT_EQ(RemoteCursor::kind(imageShape(257, 32, 0, 0)), RemoteCursor::Kind::ignored);
    EXPECT_EQ(RemoteCursor::kind(imageShape(32, -4, 0, 0)), RemoteCursor::Kind::ignored);
    auto huge = imageShape(32, 32, 0, 0);
    huge.set_byte_value(std::string(RemoteCursor::kMaxImageBytes + 1, 'x'));
    EXPECT_EQ(RemoteCursor::kind(huge), RemoteCursor::Kind::ignored);
}

TEST(RemoteCursor, StandardCursorsWithArrowForTheRest) {
    EXPECT_EQ(RemoteCursor::standardCursor(32512), StandardCursor::arrow);
    EXPECT_EQ(RemoteCursor::standardCursor(32513), StandardCursor::iBeam);
    EXPECT_EQ(RemoteCursor::standardCursor(32649), StandardCursor::hand);
    EXPECT_EQ(RemoteCursor::standardCursor(32672), StandardCursor::person);
    EXPECT_EQ(RemoteCursor::standardCursor(32647), StandardCursor::arrow);
    EXPECT_EQ(RemoteCursor::standardCursor(0), StandardCursor::arrow);
}

TEST(RemoteCursor, ScaleFactorFromTheAreas) {
    EXPECT_DOUBLE_EQ(RemoteCursor::scaleFactor(1920, 1080, 3840, 2160), 0.5);
    EXPECT_DOUBLE_EQ(RemoteCursor::scaleFactor(1920, 1080, 1920, 1080), 1);
    EXPECT_DOUBLE_EQ(RemoteCursor::scaleFactor(1280, 720, 3840, 2160), 0.5) << "at least 0.5";
    EXPECT_DOUBLE_EQ(RemoteCursor::scaleFactor(1920, 1080, 0, 0), 1) << "remote size not yet known";
    EXPECT_DOUBLE_EQ(RemoteCursor::scaleFactor(0, 0, 1920, 1080), 1);
    EXPECT_DOUBLE_EQ(RemoteCursor::scaleFactor(7680, 4320, 640, 360), 4) << "at most 4";
}

TEST(RemoteCursor, ImagePlanRoundsTheHotSpotUpInsideTheImage) {
    auto plan = RemoteCursor::imagePlan(imageShape(32, 32, 5, 10), 0.75);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(*plan, (CursorImagePlan{24, 24, 4, 8})) << "3.75 and 7.5 round up";

    plan = RemoteCursor::imagePlan(imageShape(32, 32, 40, -3), 1);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->hotSpotX, 31);
    EXPECT_EQ(plan->hotSpotY, 0);

    plan = RemoteCursor::imagePlan(imageShape(256, 256, 0, 0), 100);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->width, 1024);

    EXPECT_FALSE(RemoteCursor::imagePlan(imageShape(300, 32, 0, 0), 1).has_value());
}

TEST(RemoteCursor, PointerPositionStaysInsideThePicture) {
    VexoPb_CursorShape shape;
    shape.set_coordinate_x_scale(0.25);
    shape.set_coordinate_y_scale(1.5);
    auto position = RemoteCursor::pointerPosition(shape);
    EXPECT_DOUBLE_EQ(position.x, 0.25);
    EXPECT_DOUBLE_EQ(position.y, 1);
    shape.set_coordinate_x_scale(std::nan(""));
    shape.set_coordinate_y_scale(-2);
    position = RemoteCursor::pointerPosition(shape);
    EXPECT_DOUBLE_EQ(position.x, 0);
    EXPECT_DOUBLE_EQ(position.y, 0);
}

} // namespace
