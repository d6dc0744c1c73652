// Where windows open, in placement space (points, y up from the primary screen's bottom-left corner).
#include "Common/Tools/WindowPlacement.h"

#include <gtest/gtest.h>
#include <ostream>

static std::ostream& operator<<(std::ostream& out, const ScreenRect& rect) {
    return out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

namespace {

using WindowPlacement::centredOnScreen;
using WindowPlacement::keptOnScreen;

// The screens of the reports and of everyday desks, in points: a 1440 x 900 screen at a scale of 1.5 is 960 x 600
// points, at 2 it is 720 x 450. The home window is 921 x 680, the transfer window 962 x 616.
TEST(WindowPlacement, ACentredWindowKeepsItsTitleBarOnTheScreenItOpensOn) {
    struct Case {
        const char* name;
        ScreenRect area;
        double width, height;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"fits: centred", {0, 0, 1920, 1080}, 921, 680, {499.5, 200, 921, 680}},
        {"1024 x 600: taller than the screen, top at its top", {0, 0, 1024, 600}, 921, 680, {51.5, -80, 921, 680}},
        {"scale 1.5: the home window", {0, 0, 960, 600}, 921, 680, {19.5, -80, 921, 680}},
        {"scale 1.5: the transfer window, wider and taller", {0, 0, 960, 600}, 962, 616, {0, -16, 962, 616}},
        {"scale 2: the home window, left edge and top at the screen's",
         {0, 0, 720, 450},
         921,
         680,
         {0, -230, 921, 680}},
        {"a panel along the top: under it", {0, 0, 1024, 570}, 921, 680, {51.5, -110, 921, 680}},
        {"a second screen left of the primary", {-1024, 100, 1024, 600}, 921, 680, {-972.5, 20, 921, 680}},
        {"exactly the screen's size", {0, 0, 921, 680}, 921, 680, {0, 0, 921, 680}},
    };
    for (const Case& c : cases) {
        const ScreenRect placed = centredOnScreen(c.width, c.height, c.area);
        EXPECT_EQ(placed, c.expected) << c.name;
        // The title bar and its buttons: the top-left corner lies on the screen.
        EXPECT_GE(placed.x, c.area.x) << c.name;
        EXPECT_LE(placed.y + placed.height, c.area.y + c.area.height) << c.name;
    }
}

// A window shown again where a screen has shrunk or gone.
TEST(WindowPlacement, AWindowPlacedForAnotherScreenComesBackOntoOne) {
    const ScreenRect primary{0, 0, 1440, 900};
    const ScreenRect right{1440, 0, 1024, 600};
    struct Case {
        const char* name;
        ScreenRect frame;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"inside: unchanged", {100, 100, 921, 680}, {100, 100, 921, 680}},
        {"placed for 1920 x 1080, the screen now 1440 x 900", {0, 0, 1920, 1080}, {0, -180, 1920, 1080}},
        {"its title bar above the top", {200, 400, 921, 680}, {200, 220, 921, 680}},
        {"mostly on the small right screen, taller than it", {1500, 100, 921, 680}, {1500, -80, 921, 680}},
        {"on a screen that went away: onto the fallback", {5000, 0, 921, 680}, {519, 0, 921, 680}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keptOnScreen(c.frame, {primary, right}, primary), c.expected) << c.name;
    // No screen known: the frame is left as it is.
    EXPECT_EQ(keptOnScreen({5, 5, 100, 100}, {}, {}), (ScreenRect{5, 5, 100, 100}));
}

} // namespace
