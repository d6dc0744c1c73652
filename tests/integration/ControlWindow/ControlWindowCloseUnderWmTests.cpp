// The home window and a control window opened from it as the running program has them (its services, wiring and
// main menu with its key equivalents), under a window manager on a private X server: Super+W in the control window
// closes that window and leaves the home window as it was, with and without a tray to hide the home window in.

#include "AppDelegate/ProgramServicesMenu.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Platform/fake/FakeStatusItem.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/Accessibility/AtSpiBus.h"
#include "tests/integration/SpiltHome/SpiltHomeProgramUnderXvfb.h"
#include "tests/support/TiedChild.h"

#include <QElapsedTimer>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
// X11 last: its macros clash with Qt's names.
#include <X11/keysym.h>

extern char** environ;

namespace {

// A desktop session's buses, with the toolkit's accessibility bridge on, as a user with a screen reader has them.
[[maybe_unused]] const bool kBusesFirst = (XvfbApplication::beforeApplication = &AtSpiBus::start, true);

// The window manager on the binary's X server, from after the server starts until before it stops.
class WindowManager final : public testing::Environment {
public:
    void SetUp() override {
        if (!XvfbApplication::xvfb || !XvfbApplication::xvfb->isRunning())
            return;
        char name[] = "openbox";
        char* argv[] = {name, nullptr};
        pid_ = spawnTiedChild(argv);
        if (pid_ <= 0)
            pid_ = -1;
        XvfbApplication::settle(500);
    }
    void TearDown() override {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    [[nodiscard]] static bool running() { return pid_ > 0; }

private:
    static inline pid_t pid_ = -1;
};
[[maybe_unused]] testing::Environment* const kWindowManager = testing::AddGlobalTestEnvironment(new WindowManager);

struct CloseCase {
    const char* name;
    bool tray;
    bool fullScreen;
    bool menuUsed;
};

class SuperWInAControlWindow : public SpiltHomeProgramUnderXvfbTest, public testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override {
        SpiltHomeProgramUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!WindowManager::running())
            GTEST_SKIP() << "no openbox";
        // The program's delegate again, with the main menu's key equivalents and the tray as the program sets them.
        AppDelegateServices services = delegate->services();
        ProgramServicesMenu::installServices(services);
        const bool tray = GetParam().tray;
        services.makeStatusItem = [tray] {
            auto item = std::make_shared<FakeStatusItem>();
            item->available = tray;
            return item;
        };
        AppDelegate::setShared(nullptr);
        delegate = std::make_shared<AppDelegate>(shell, services);
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
        SplitHomeProgramWiring::connect(delegate);
    }

    [[nodiscard]] SpiltHomeViewController* homeVC() const {
        auto* root = home();
        return root && root->home() ? root->home()->contentVC().get() : nullptr;
    }
    // The home window up, past the new-features sheet.
    QWidget* openHome() {
        delegate->setupMainMenu();
        delegate->setupStatusItem();
        delegate->setupRootWindow(true);
        auto sheet = [&]() -> std::shared_ptr<VersionUpdateMessageViewController> {
            if (!homeVC())
                return nullptr;
            for (const auto& shown : homeVC()->presentedViewControllers())
                if (auto found = std::dynamic_pointer_cast<VersionUpdateMessageViewController>(shown))
                    return found;
            return nullptr;
        };
        if (!waitFor([&] { return sheet() != nullptr; }))
            return nullptr;
        click(&sheet()->alertView().cancelButton());
        if (!waitFor([&] { return sheet() == nullptr; }))
            return nullptr;
        XvfbApplication::settle(300);
        return home()->home()->window();
    }
    void superW() {
        const KeyCode super = XKeysymToKeycode(x11, XK_Super_L);
        const KeyCode w = XKeysymToKeycode(x11, XK_w);
        XTestFakeKeyEvent(x11, super, True, CurrentTime);
        XTestFakeKeyEvent(x11, w, True, CurrentTime);
        XTestFakeKeyEvent(x11, w, False, CurrentTime);
        XTestFakeKeyEvent(x11, super, False, CurrentTime);
        XFlush(x11);
    }
    // Whether the X server shows the window: mapped, and not iconified by the window manager.
    [[nodiscard]] bool shownOnScreen(QWidget* window) const {
        XWindowAttributes attributes;
        return XGetWindowAttributes(x11, window->winId(), &attributes) && attributes.map_state == IsViewable;
    }
};

TEST_P(SuperWInAControlWindow, ClosesThatWindowAloneAndLeavesTheHomeWindowAsItWas) {
    const CloseCase& how = GetParam();
    QWidget* homeWindow = openHome();
    ASSERT_NE(homeWindow, nullptr);
    ASSERT_TRUE(waitFor([&] { return shownOnScreen(homeWindow); }, 10));
    auto* control = openControlWindowTo(kHomeDevice);
    ASSERT_NE(control, nullptr);
    QWidget* controlWindow = control->window();
    controlWindow->activateWindow();
    ASSERT_TRUE(waitFor([&] { return controlWindow->isActiveWindow(); }, 10));
    if (how.fullScreen) {
        control->page()->toggleFullScreen();
        ASSERT_TRUE(
            waitFor([&] { return controlWindow->isFullScreen() && !control->page()->isFullScreenAnimating(); }, 10));
        XvfbApplication::settle(500);
    }
    if (how.menuUsed) {
        // The Controls menu opened on the picture and put away by a click beside it.
        FloatingBallNSMenu& menu = control->page()->floatingBallNSMenu();
        menu.popup(controlWindow->mapToGlobal(controlWindow->rect().center()));
        ASSERT_TRUE(waitFor([&] { return menu.isVisible(); }, 10));
        XvfbApplication::settle(300);
        pressAt(controlWindow, QPoint(40, controlWindow->height() - 40));
        ASSERT_TRUE(waitFor([&] { return !menu.isVisible(); }, 10));
        XvfbApplication::settle(300);
    }
    ASSERT_TRUE(waitFor([&] { return controlWindow->isActiveWindow(); }, 10));
    moveTo(controlWindow, controlWindow->rect().center());

    superW();
    // The window manager hands the keys to the home window before the program's main queue has its next turn, as
    // on a busy desktop (a screen reader's bus): the toolkit's events alone until then.
    QElapsedTimer bound;
    bound.start();
    while (QApplication::activeWindow() != homeWindow && bound.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(controlWindow->isVisible());
    ASSERT_TRUE(waitFor([&] { return delegate->controlWindowController.empty(); }, 10));
    XvfbApplication::settle(1000);
    EXPECT_TRUE(homeWindow->isVisible()) << "hidden into the tray";
    EXPECT_FALSE(homeWindow->isMinimized()) << "minimised";
    EXPECT_TRUE(shownOnScreen(homeWindow));
}

INSTANTIATE_TEST_SUITE_P(Windows, SuperWInAControlWindow,
                         testing::Values(CloseCase{"windowed", false, false, false},
                                         CloseCase{"windowedWithTray", true, false, false},
                                         CloseCase{"fullScreenAfterTheMenu", false, true, true},
                                         CloseCase{"fullScreenAfterTheMenuWithTray", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
