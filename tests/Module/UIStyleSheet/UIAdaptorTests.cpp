#include "Module/UIStyleSheet/UIAdaptor.h"

#include <gtest/gtest.h>

namespace {

class UIAdaptorRules : public testing::Test {
protected:
    void SetUp() override { UIAdaptor::resetForTesting(); }
    void TearDown() override { UIAdaptor::resetForTesting(); }
};

TEST_F(UIAdaptorRules, TheUsableSizeLeavesOutTheMenuBarLastSeenUnlessItIsHiddenOnAPlainScreen) {
    using S = UIAdaptor::Size;
    // A notch screen before any menu bar was seen keeps its full height.
    EXPECT_EQ(UIAdaptor::getCanUseScreenSize({{1512, 982}, 32, std::nullopt, true}), (S{1512, 982}));
    // Seen once, the height is remembered even when a later reading has none.
    EXPECT_EQ(UIAdaptor::getCanUseScreenSize({{1512, 982}, 32, 37, true}), (S{1512, 945}));
    EXPECT_EQ(UIAdaptor::getCanUseScreenSize({{1512, 982}, 32, 0, true}), (S{1512, 945}));
    EXPECT_EQ(UIAdaptor::cachedMenuBarHeight(), 37);
    // A plain screen: the bar counts only while it is visible.
    EXPECT_EQ(UIAdaptor::getCanUseScreenSize({{1920, 1080}, 0, 24, true}), (S{1920, 1056}));
    EXPECT_EQ(UIAdaptor::getCanUseScreenSize({{1920, 1080}, 0, 24, false}), (S{1920, 1080}));
}

TEST_F(UIAdaptorRules, TheFrameRateFallsBackToThirty) {
    EXPECT_EQ(UIAdaptor::getMaxFps(120), 120);
    EXPECT_EQ(UIAdaptor::getMaxFps(59.94), 60);
    EXPECT_EQ(UIAdaptor::getMaxFps(0), 30);
    EXPECT_EQ(UIAdaptor::getMaxFps(std::numeric_limits<double>::quiet_NaN()), 30);
}

TEST_F(UIAdaptorRules, TheTitleBarHeightFollowsTheMainWindow) {
    EXPECT_EQ(UIAdaptor::titleBarHeight({false, false, 48, true}), 0);
    EXPECT_EQ(UIAdaptor::titleBarHeight({true, true, 48, true}), 39);
    EXPECT_EQ(UIAdaptor::titleBarHeight({true, false, 48, false}), 48);
    EXPECT_EQ(UIAdaptor::titleBarHeight({true, false, std::nullopt, true}), 38);
    EXPECT_EQ(UIAdaptor::titleBarHeight({true, false, std::nullopt, false}), 22);
}

} // namespace
