#include "Common/Tools/LocalMouse/LocalMouse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

TEST(LocalMouseTest, CursorScaleIsTheRootOfTheAreaRatioNeverBelowHalf) {
    struct Case {
        Ruvane::Size frame, resolution;
        std::optional<double> expected;
    };
    for (const auto& c : std::vector<Case>{{{960, 540}, {1920, 1080}, 0.5},
                                           {{640, 360}, {1920, 1080}, 0.5},
                                           {{3840, 2160}, {1920, 1080}, 2.0},
                                           {{0, 0}, {1920, 1080}, std::nullopt},
                                           {{960, 540}, {0, 0}, std::nullopt}})
        EXPECT_EQ(LocalMouse::cursorScale(c.frame, c.resolution), c.expected) << c.frame.width;
}

class LocalCursorTest : public testing::Test {
protected:
    void SetUp() override {
        LocalMouse::setImageSizeReader([this](const std::vector<uint8_t>&) { return decodedSize; });
    }
    void TearDown() override { LocalMouse::setImageSizeReader(nullptr); }

    std::optional<Ruvane::Size> decodedSize = Ruvane::Size{32, 32};
    LocalMouse mouse;
};

TEST_F(LocalCursorTest, CustomCursorsScaleWithThePictureAndKeepTheirHotSpot) {
    struct Case {
        int32_t posX, posY, width, height;
        Ruvane::Size frame;
        Ruvane::Size size;
        Ruvane::Point hotSpot;
    };
    const std::vector<Case> cases = {
        {16, 16, 32, 32, {960, 540}, {16, 16}, {8, 8}},
        {15, 15, 32, 32, {960, 540}, {16, 16}, {8, 8}},
        {15, 15, 32, 32, {0, 0}, {32, 32}, {15, 15}},
        // A stated size of 0 takes the image's own; a hot spot outside is held inside the image.
        {10, 40, 0, 0, {1920, 1080}, {32, 32}, {10, 31}},
        {-5, 3, 32, 32, {1920, 1080}, {32, 32}, {0, 3}},
    };
    for (const auto& c : cases) {
        mouse.currentFrameSize = c.frame;
        mouse.currentResolutionSize = {1920, 1080};
        mouse.currentCursorData =
            LocalMouseData{true, std::nullopt, std::vector<uint8_t>{1, 2, 3}, c.posX, c.posY, c.width, c.height};
        auto cursor = mouse.getCursorFromData();
        ASSERT_TRUE(cursor.has_value());
        EXPECT_EQ(cursor->size, c.size) << c.posX;
        EXPECT_EQ(cursor->hotSpot, c.hotSpot) << c.posX;
    }
}

TEST_F(LocalCursorTest, NothingToShowLeavesTheCursorAlone) {
    EXPECT_EQ(mouse.getCursorFromData(), std::nullopt);
    mouse.currentCursorData = LocalMouseData{true, std::nullopt, std::nullopt, 1, 1, 32, 32};
    EXPECT_EQ(mouse.getCursorFromData(), std::nullopt);
    mouse.currentCursorData->imageData = std::vector<uint8_t>{1};
    decodedSize.reset();
    EXPECT_EQ(mouse.getCursorFromData(), std::nullopt);
    decodedSize = Ruvane::Size{1024, 1024};
    EXPECT_EQ(mouse.getCursorFromData(), std::nullopt);
    mouse.currentCursorData = LocalMouseData{false, CursorType::iBeam};
    EXPECT_EQ(mouse.getCursorFromData()->systemCursor, CursorType::iBeam);
}

TEST(LocalMouseTest, AutomaticGameModeWaitsForPendingRestoresAndTheUsersOwnChoice) {
    LocalMouse mouse;
    auto over = [] { return true; };
    auto outside = [] { return false; };
    EXPECT_TRUE(mouse.canInAutoMode(over));

    EXPECT_FALSE(mouse.canInAutoMode(outside));
    EXPECT_TRUE(mouse.needHandleInvalidRegion);

    for (bool LocalMouse::*flag : {&LocalMouse::needHandleControlWindowDidResignKey,
                                   &LocalMouse::needHandleUserUnlockGameMode, &LocalMouse::needHandleFloatingBallAction,
                                   &LocalMouse::isControlWindowDidResignKey, &LocalMouse::isControlOpenMenu}) {
        mouse.*flag = true;
        EXPECT_FALSE(mouse.canInAutoMode(over));
        mouse.*flag = false;
    }
    mouse.updateGameModeType(InGameModeType::inGameModeByUser);
    EXPECT_FALSE(mouse.canInAutoMode(over));
    mouse.updateGameModeType(InGameModeType::exitGameModeByUser);
    EXPECT_TRUE(mouse.canInAutoMode(over));

    mouse.isControlOpenMenu = true;
    EXPECT_FALSE(mouse.canbeRestored(over));
    mouse.reset();
    EXPECT_TRUE(mouse.canbeRestored(over));
    EXPECT_EQ(mouse.gameModeType(), InGameModeType::none);
    EXPECT_TRUE(mouse.needHandleInvalidRegion);
}

} // namespace
