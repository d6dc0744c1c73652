// The control window's geometry rules: sizing the window to a picture or a chosen resolution, the picture's
// rectangle in a window and in full screen, scrolling at original size and the state panel's place.

#include "Module/ControlDevice/Window/ControlWindowGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace ControlWindowGeometry;

class ControlWindowGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { UIAdaptor::resetForTesting(); }
    void TearDown() override { UIAdaptor::resetForTesting(); }

    static UIAdaptor::ScreenFacts screen(double safeTop, bool menuVisible, std::optional<double> menuBar = 24) {
        UIAdaptor::ScreenFacts facts;
        facts.frame = {1440, 900};
        facts.safeAreaTopInset = safeTop;
        facts.menuBarVisible = menuVisible;
        facts.menuBarHeight = menuBar;
        return facts;
    }
};

TEST_F(ControlWindowGeometryTest, AChosenResolutionKeepsOneSideOfThePicture) {
    struct Case {
        const char* name;
        ResolutionInput input;
        std::optional<Ruvane::Size> expected;
    };
    const Case cases[] = {
        {"too tall: width kept", {{1000, 700}, {1920, 1080}}, Ruvane::Size{1000, 562.5}},
        {"too wide: height kept", {{1600, 500}, {1920, 1080}}, Ruvane::Size{500 * 1920.0 / 1080, 500}},
        {"small result: the minimum window less the strip", {{698, 436}, {1920, 1080}}, Ruvane::Size{698, 436}},
        {"ratio within 0.001", {{1920.5, 1080}, {1920, 1080}}, std::nullopt},
        {"full screen", {{1000, 700}, {1920, 1080}, true}, std::nullopt},
        {"original size", {{1000, 700}, {1920, 1080}, false, 1}, std::nullopt},
        {"0 x 0 resolution", {{1000, 700}, {0, 0}}, std::nullopt},
        {"follow-the-device sentinel", {{1000, 700}, {-1, -1}}, std::nullopt},
        {"empty picture", {{0, 0}, {1920, 1080}}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto size = pictureSizeForResolution(c.input);
        ASSERT_EQ(size.has_value(), c.expected.has_value()) << c.name;
        if (size) {
            EXPECT_NEAR(size->width, c.expected->width, 1e-9) << c.name;
            EXPECT_NEAR(size->height, c.expected->height, 1e-9) << c.name;
        }
    }
}

TEST_F(ControlWindowGeometryTest, TheWindowGrowsAroundItsCentreAndStaysWithinTheScreen) {
    const Ruvane::Rect window(100, 100, 1000, 600);
    // 1280 x 720 plus the strip, centred on the old frame.
    auto frame = windowFrameForPicture(window, {1280, 720}, {}, {2560, 1440});
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, Ruvane::Rect(-40, 20, 1280, 760));
    // Scroll bars count on top of the picture.
    frame = windowFrameForPicture(window, {800, 400}, {15, 15}, {2560, 1440});
    EXPECT_EQ(*frame, Ruvane::Rect(192.5, 172.5, 815, 455));
    // Each dimension is clamped to the screen's full frame separately.
    frame = windowFrameForPicture(window, {3000, 500}, {}, {1440, 900});
    EXPECT_EQ(frame->size(), (Ruvane::Size{1440, 540}));
    frame = windowFrameForPicture(window, {800, 3000}, {}, {1440, 900});
    EXPECT_EQ(frame->size(), (Ruvane::Size{800, 900}));
    // Nothing to fit, or no screen: the window stays.
    EXPECT_FALSE(windowFrameForPicture(window, {0, 0}, {}, {1440, 900}));
    EXPECT_FALSE(windowFrameForPicture(window, {-1, -1}, {}, {1440, 900}));
    EXPECT_FALSE(windowFrameForPicture(window, {800, 600}, {}, {0, 0}));
}

// Two monitors, y up from the primary's bottom-left corner: the primary 1440 x 900 on the right, a taller
// 1920 x 1080 on its left reaching 180 below it; each less a 30-point panel along its top.
TEST_F(ControlWindowGeometryTest, AFrameIsKeptOnTheScreenItLiesOnMostWithItsStripInReach) {
    const Ruvane::Rect left(-1920, -180, 1920, 1050);
    const Ruvane::Rect primary(0, 0, 1440, 870);
    const std::vector<Ruvane::Rect> areas{primary, left};
    struct Case {
        const char* name;
        Ruvane::Rect frame;
        Ruvane::Rect expected;
    };
    const Case cases[] = {
        {"inside: unchanged", {100, 50, 1000, 700}, {100, 50, 1000, 700}},
        {"grown past the top-left corner", {-235, 400, 1280, 760}, {0, 110, 1280, 760}},
        {"above the left monitor", {-1800, 88, 1536, 904}, {-1800, -34, 1536, 904}},
        {"mostly on the left monitor, off its bottom", {-1000, -400, 1200, 700}, {-1200, -180, 1200, 700}},
        {"taller than the area: top at the area's top", {200, -300, 800, 1000}, {200, -130, 800, 1000}},
        {"wider than the area: left edge at the area's", {-100, 100, 1600, 600}, {0, 100, 1600, 600}},
        {"on no screen: the window's own", {5000, 5000, 800, 600}, {640, 270, 800, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keptOnScreen(c.frame, areas, primary), c.expected) << c.name;
}

TEST_F(ControlWindowGeometryTest, ThePictureLeavesRoomForTheStripOrTheMenuBar) {
    RemoteFrameInput windowed;
    windowed.window = {10, 20, 1500, 800};
    EXPECT_EQ(remoteFrameRect(windowed), Ruvane::Rect(0, 0, 1500, 760));
    windowed.renderMode = 1;
    windowed.scroller = {15, 12};
    // Above the horizontal scroll bar and narrower by the vertical one.
    EXPECT_EQ(remoteFrameRect(windowed), Ruvane::Rect(0, 12, 1485, 748));

    struct Case {
        const char* name;
        double safeTop;
        bool menuVisible;
        double height;
    };
    const Case cases[] = {
        {"no notch, menu bar visible", 0, true, 876},
        {"no notch, menu bar hidden", 0, false, 900},
        {"notch, menu bar visible", 32, true, 876},
        {"notch, menu bar hidden", 32, false, 876},
    };
    for (const auto& c : cases) {
        RemoteFrameInput full;
        full.window = {0, 0, 1500, 800};
        full.fullScreen = true;
        full.screen = screen(c.safeTop, c.menuVisible);
        EXPECT_EQ(remoteFrameRect(full), Ruvane::Rect(0, 0, 1440, c.height)) << c.name;
    }
}

TEST_F(ControlWindowGeometryTest, BeforeAnyMenuBarHeightWasSeenNothingIsSubtracted) {
    RemoteFrameInput full;
    full.fullScreen = true;
    full.screen = screen(32, true, std::nullopt);
    EXPECT_EQ(remoteFrameRect(full).height, 900);
    // A height once seen is kept for screens that report none.
    full.screen = screen(0, true, 24);
    EXPECT_EQ(remoteFrameRect(full).height, 876);
    full.screen = screen(32, false, std::nullopt);
    EXPECT_EQ(remoteFrameRect(full).height, 876);
}

TEST_F(ControlWindowGeometryTest, ScrollingAtOriginalSizeMovesThePictureAndThePointer) {
    // Document 1080 high, 600 visible, scale 2; the clip's y counts from the document's bottom edge.
    struct Case {
        const char* name;
        int renderMode;
        Ruvane::Point clipOrigin;
        Ruvane::Point translation;
        Ruvane::Point touchOffset;
        bool sets;
    };
    const Case cases[] = {
        {"top left", 1, {0, 480}, {0, 960}, {0, 0}, true},
        {"bottom left", 1, {0, 0}, {0, 0}, {0, 480}, true},
        {"scrolled right", 1, {100, 480}, {200, 960}, {100, 0}, true},
        {"elastic overscroll", 1, {-20, 500}, {0, 1000}, {0, 0}, true},
        {"scaled to fit", 0, {0, 480}, {0, 0}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        const auto placement = scrollPlacement(c.renderMode, true, Ruvane::Rect(c.clipOrigin, {800, 600}), 1080, 2);
        EXPECT_EQ(placement.translation, c.translation) << c.name;
        EXPECT_EQ(placement.touchOffset, c.touchOffset) << c.name;
        EXPECT_EQ(placement.setsTransform, c.sets) << c.name;
    }
    const auto withoutDocument = scrollPlacement(1, false, Ruvane::Rect(0, 480, 800, 600), 1080, 2);
    EXPECT_FALSE(withoutDocument.setsTransform);
    EXPECT_EQ(withoutDocument.touchOffset, (Ruvane::Point{0, 0}));
}

TEST_F(ControlWindowGeometryTest, TheStatePanelSitsUnderItsItemAndBelowTheMenuBar) {
    EXPECT_EQ(statePanelLeft(150), 10);
    EXPECT_EQ(statePanelLeft(151), 11);
    EXPECT_EQ(statePanelLeft(0), 10);
    EXPECT_EQ(statePanelLeft(400), 260);
    EXPECT_EQ(statePanelWidth(true), 313);
    EXPECT_EQ(statePanelWidth(false), 280);

    EXPECT_EQ(statePanelTop(false, screen(0, false)), 47);
    EXPECT_EQ(statePanelTop(true, screen(32, false)), 47);
    EXPECT_EQ(statePanelTop(true, screen(32, true)), 47);
    EXPECT_EQ(statePanelTop(true, screen(0, true)), 47);
    EXPECT_EQ(statePanelTop(true, screen(0, false)), 24 + 47);
}

TEST_F(ControlWindowGeometryTest, TheIdleCheckEndsOnlyAfterMoreThanOneSecond) {
    EXPECT_FALSE(idleTimerShouldStop(100.5, 100));
    EXPECT_FALSE(idleTimerShouldStop(101.0, 100));
    EXPECT_TRUE(idleTimerShouldStop(101.5, 100));
}

} // namespace

namespace {

using namespace ControlWindowGeometry;

// Leaving full screen on a monitor that shrank from 1920 x 1080 to 1440 x 900, or on another one.
TEST(ControlWindowFullScreenFrames, TheWindowedFrameComesBackInsideTheScreenItReturnsTo) {
    const Ruvane::Rect shrunk(0, 0, 1440, 900);
    const Ruvane::Rect other(1440, 0, 1280, 800);
    struct Case {
        const char* name;
        Ruvane::Rect frame;
        Ruvane::Rect area;
        Ruvane::Rect expected;
    };
    const Case cases[] = {
        {"fits: unchanged", {100, 100, 1200, 700}, shrunk, {100, 100, 1200, 700}},
        {"the whole old screen", {0, 0, 1920, 1080}, shrunk, {0, 0, 1440, 900}},
        {"wider only: shrunk, then moved in", {300, 100, 1600, 700}, shrunk, {0, 100, 1440, 700}},
        {"on another screen now", {100, 100, 1500, 800}, other, {1440, 0, 1280, 800}},
        {"smaller than the smallest window: the smallest", {0, 0, 1920, 1080}, {0, 0, 600, 400}, {0, -76, 698, 476}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowedFrameOnScreen(c.frame, c.area), c.expected) << c.name;
}

// A manager that enters full screen by itself (its own key) may give the window its screen before the program
// sees the full screen: the windowed frame kept is the one from before.
TEST(ControlWindowFullScreenFrames, TheWindowedFrameBeforeAManagersFullScreenIsKept) {
    const Ruvane::Rect screen(0, 0, 1920, 1080);
    WindowedFrames frames;
    EXPECT_FALSE(frames.beforeFullScreen(screen));
    frames.note({100, 100, 1280, 760});
    frames.note({120, 90, 1280, 760});
    // Seen after the state change: the last windowed frame.
    EXPECT_EQ(frames.beforeFullScreen(screen), (Ruvane::Rect(120, 90, 1280, 760)));
    // The manager's screen frame arrived first.
    frames.note(screen);
    EXPECT_EQ(frames.beforeFullScreen(screen), (Ruvane::Rect(120, 90, 1280, 760)));
    // The same frame again changes nothing.
    frames.note(screen);
    EXPECT_EQ(frames.beforeFullScreen(screen), (Ruvane::Rect(120, 90, 1280, 760)));
    // Filling another screen is a windowed frame there.
    EXPECT_EQ(frames.beforeFullScreen({1920, 0, 1440, 900}), screen);

    // The manager's size came before its place: both are the manager's.
    WindowedFrames sizeFirst;
    sizeFirst.note({80, 70, 1280, 760});
    sizeFirst.note({80, -70, 1920, 1080});
    sizeFirst.note(screen);
    EXPECT_EQ(sizeFirst.beforeFullScreen(screen), (Ruvane::Rect(80, 70, 1280, 760)));
}

} // namespace

namespace {

// The screen the window was windowed on, unchanged: the window comes back where the user left it, partly off the
// screen if the user put it so.
TEST(ControlWindowFullScreenFrames, OnAnUnchangedScreenTheWindowComesBackWhereTheUserLeftIt) {
    using ControlWindowGeometry::windowedFrameAfterFullScreen;
    const Ruvane::Rect screen(0, 0, 1280, 800);
    const Ruvane::Rect dragged(60, -40, 1280, 800);
    EXPECT_EQ(windowedFrameAfterFullScreen(dragged, screen, screen), dragged);
    // The same monitor shrank meanwhile, or the full screen began nowhere known.
    EXPECT_EQ(windowedFrameAfterFullScreen(dragged, screen, {0, 0, 1024, 600}), (Ruvane::Rect(0, 0, 1024, 600)));
    EXPECT_EQ(windowedFrameAfterFullScreen(dragged, std::nullopt, screen), (Ruvane::Rect(0, 0, 1280, 800)));
}

} // namespace
