// The real program, signed in, on private X servers of small screens and high scales, with no window manager to
// move its windows: the home window opens with its title bar and toolbar on the screen, the only part of the
// window that drags it.
#include "tests/integration/ControlEvent/XvfbDisplay.h"
#include "tests/integration/Shell/ProgramProcess.h"
#include "tests/integration/Shell/SignedInProgram.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <thread>

// Last: X11's macros (None, Bool, Status) clash with the headers above.
#include "tests/integration/Shell/ProgramTopLevels.h"

namespace {

class ProgramSmallScreen : public testing::Test {
protected:
    void SetUp() override { resetDevService(); }
};

TEST_F(ProgramSmallScreen, TheHomeWindowOpensWithItsTitleBarOnTheScreen) {
    struct Case {
        int width, height;
        const char* scale;
    };
    const Case cases[] = {{1024, 600, "1"}, {1440, 900, "1.5"}, {1440, 900, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at scale " + c.scale);
        XvfbDisplay xvfb(c.width, c.height);
        if (!xvfb.isRunning())
            GTEST_SKIP() << "no Xvfb";
        ScratchFolder run;
        signInEarlier(run);
        ProgramProcess program(run, {{"QT_QPA_PLATFORM", "xcb"},
                                     {"DISPLAY", xvfb.name()},
                                     {"QT_SCALE_FACTOR", c.scale},
                                     // No session bus: the keychain's file, as written above.
                                     {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}});
        ASSERT_TRUE(program.waitForLogLine("Start-up: first window shown")) << ScratchFolder::read(run / "program.out");
        Display* x11 = XOpenDisplay(xvfb.name().c_str());
        ASSERT_NE(x11, nullptr);
        // The home window, larger than these screens at its fixed size; it is mapped a moment after it is shown.
        Frame home;
        const auto until = std::chrono::steady_clock::now() + kStartBound;
        while ((home = largestTopLevel(x11)).height <= c.height * 3 / 5 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        XCloseDisplay(x11);
        ASSERT_GT(home.height, c.height * 3 / 5) << "no home window on the screen";
        // The title bar runs along its top edge, the window buttons at its left end.
        EXPECT_GE(home.y, 0);
        EXPECT_GE(home.x, 0);
        EXPECT_LT(home.x, c.width);
        EXPECT_LT(home.y, c.height);
        program.signal(SIGTERM);
        EXPECT_TRUE(program.waitForExit().has_value());
    }
}

} // namespace
