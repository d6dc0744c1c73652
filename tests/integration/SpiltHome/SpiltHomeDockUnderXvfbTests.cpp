// The home window among the windows the tray's reopen rules count: the home window as the program's delegate and
// wiring make it and a control window opened the program's way, on a private X server against DevService and a
// simulated device.

#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Platform/Clock.h"
#include "tests/integration/SpiltHome/SpiltHomeProgramUnderXvfb.h"

namespace {

class SpiltHomeDockUnderXvfbTest : public SpiltHomeProgramUnderXvfbTest {
protected:
    void SetUp() override {
        SpiltHomeProgramUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The application tells the delegate of its windows, as main() sets it up.
        shell->setDelegate(delegate);
    }
    // A click on the tray icon, as the program's tray item answers it.
    void clickTrayIcon() { delegate->applicationShouldHandleReopen(shell->hasVisibleWindows()); }
};

TEST_F(SpiltHomeDockUnderXvfbTest, TheReopenBringsTheHomeWindowForwardAndItsTimesAreKept) {
    delegate->setupRootWindow(true);
    ASSERT_TRUE(home() && home()->home());
    BaseWindow* homeWindow = home()->home()->window();
    ASSERT_TRUE(waitFor([&] { return homeWindow->isVisible(); }));
    auto* control = openControlWindowTo(kHomeDevice);
    ASSERT_NE(control, nullptr);
    control->window()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return control->window()->isActiveWindow(); }));

    // Both windows visible, the control window key: the home window comes forward and becomes key.
    testLoop().advance(1);
    const double reopenedAt = Clock::current().wallTime();
    clickTrayIcon();
    EXPECT_TRUE(waitFor([&] { return homeWindow->isActiveWindow(); }, 10));
    testLoop().advance(1);
    EXPECT_EQ(homeWindow->activeTime() - reopenedAt, 0);

    // Its miniaturizing is stamped when it happens, not when first asked.
    const double miniaturizedAt = Clock::current().wallTime();
    homeWindow->showMinimized();
    ASSERT_TRUE(waitFor([&] { return homeWindow->isMinimized(); }));
    XvfbApplication::settle();
    testLoop().advance(1);
    EXPECT_EQ(homeWindow->minimizedTime() - miniaturizedAt, 0);
}

} // namespace
