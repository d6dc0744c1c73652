// The sign-in and home windows as the program builds them (the root-window factories and the home wiring) against
// DevService, on a private X server framed by openbox, pressed and dragged with XTest: moved by their background,
// and brought back by a reopen after they were minimised, restored by the window manager and hidden.
#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ProgramServicesWindows.h"
#include "AppDelegate/QtShellApplication.h"
#include "AppDelegate/SplitHomeProgramWiring.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/BaseWindowController.h"
#include "Common/UI/QtWindowController.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"

#include <QApplication>
#include <QWidget>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace {

// Xvfb with openbox framing the windows, and the window services the program installs at launch. Tests skip when
// either program is missing.
class FramedDesktop final : public testing::Environment {
public:
    void SetUp() override {
        xvfb = std::make_unique<XvfbDisplay>(1440, 900);
        if (!xvfb->isRunning())
            return;
        char program[] = "openbox";
        char* argv[] = {program, nullptr};
        if (posix_spawnp(&manager_, "openbox", nullptr, nullptr, argv, environ) != 0) {
            manager_ = -1;
            return;
        }
        if (!waitForWindowManager())
            return;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        application = std::make_unique<QApplication>(argc_, argv_);
        ProgramServicesWindows::install();
    }
    void TearDown() override {
        application.reset();
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            int status = 0;
            waitpid(manager_, &status, 0);
        }
        xvfb.reset();
    }

    static inline std::unique_ptr<XvfbDisplay> xvfb;
    static inline std::unique_ptr<QApplication> application;

private:
    // A window mapped while the window manager still starts up may be left as it was.
    bool waitForWindowManager() const {
        Display* display = XOpenDisplay(xvfb->name().c_str());
        if (!display)
            return false;
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        bool ready = false;
        for (int attempt = 0; attempt < 200 && !ready; ++attempt) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            ready = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                       &format, &count, &left, &data) == Success &&
                    count == 1;
            if (data)
                XFree(data);
            if (!ready)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        XCloseDisplay(display);
        return ready;
    }

    pid_t manager_ = -1;
    int argc_ = 1;
    char name_[8] = "velkor";
    char* argv_[2] = {name_, nullptr};
};
[[maybe_unused]] testing::Environment* const kFramedDesktop = testing::AddGlobalTestEnvironment(new FramedDesktop);

// Real events through a real window manager take real time; the bound only keeps a broken run from hanging.
bool waitFor(const std::function<bool()>& predicate, int seconds = 20) {
    return testLoop().runUntil(
        [&] {
            QApplication::processEvents();
            return predicate();
        },
        std::chrono::seconds(seconds));
}

void settle(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    (void)waitFor([&] { return std::chrono::steady_clock::now() >= until; }, 5);
}

class WindowsUnderWm : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!FramedDesktop::application)
            GTEST_SKIP() << "no Xvfb or no openbox";
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        x11 = XOpenDisplay(FramedDesktop::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);

        AppDelegateServices services;
        services.userManager = &UserManager::shared();
        services.keyValueStorage = &KeyValueStorageManager::shared();
        SplitHomeProgramWiring::installServices(services);
        shell = std::make_shared<QtShellApplication>();
        delegate = std::make_shared<AppDelegate>(shell, std::move(services));
        AppDelegate::setShared(delegate);
        shell->setDelegate(delegate);
        AutoManagedWindowController::setRegistry(shell.get());
        LoginManager::installRefusedTokenSignOut();
        SplitHomeProgramWiring::connect(delegate);
    }
    void TearDown() override {
        if (!FramedDesktop::application)
            return;
        if (delegate)
            delegate->closeAllUserWindows({});
        if (delegate && delegate->windowController)
            delegate->windowController->close();
        AutoManagedWindowController::setRegistry(nullptr);
        AppDelegate::setShared(nullptr);
        delegate.reset();
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle(200);
        if (x11)
            XCloseDisplay(x11);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        APIIntegrationTest::TearDown();
    }

    // The root window on screen and framed: the sign-in window, or the home window once signed in.
    QWidget* openRootWindow(bool signedIn) {
        if (signedIn) {
            signIn();
            UserManager::shared().token.set(*token);
            UserManager::shared().userID.set(*userID);
        }
        delegate->setupRootWindow(true);
        auto* wrapped = dynamic_cast<QtWindowController*>(delegate->windowController.get());
        QWidget* window = wrapped && wrapped->controller() ? wrapped->controller()->window() : nullptr;
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        EXPECT_TRUE(waitFor([&] { return isViewable(window); }));
        // The window manager places and activates it; then it stays put.
        settle(500);
        if (signedIn) {
            // The new features' sheet comes over a new home window once; the user closes it.
            (void)waitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5);
            if (QWidget* sheet = QApplication::activeModalWidget())
                sheet->close();
            settle(300);
        }
        return window;
    }

    bool isViewable(QWidget* window) const {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(x11, static_cast<::Window>(window->winId()), &attributes) &&
               attributes.map_state == IsViewable;
    }

    // Where the window's content is on the screen, as the X server has it.
    QPoint onScreen(QWidget* window) const {
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(x11, static_cast<::Window>(window->winId()), DefaultRootWindow(x11), 0, 0, &x, &y,
                              &child);
        return {x, y};
    }

    void pointerTo(QPoint at) {
        XTestFakeMotionEvent(x11, -1, at.x(), at.y(), 0);
        XFlush(x11);
        settle(40);
    }
    void button(bool down) {
        XTestFakeButtonEvent(x11, 1, down ? True : False, 0);
        XFlush(x11);
        settle(80);
    }
    // Pressed at `from`, moved there in steps with the button held, released.
    void drag(QPoint from, QPoint to) {
        pointerTo(from);
        button(true);
        for (int step = 1; step <= 10; ++step)
            pointerTo(from + (to - from) * step / 10);
        button(false);
        settle(300);
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
    Display* x11 = nullptr;
};

class WindowMoves : public WindowsUnderWm, public testing::WithParamInterface<bool> {};

// The sign-in page beside its card, and the home window's toolbar between its title and its buttons.
TEST_P(WindowMoves, ADragOnTheBackgroundMovesTheWindow) {
    const bool signedIn = GetParam();
    QWidget* window = openRootWindow(signedIn);
    ASSERT_NE(window, nullptr);
    const QPoint grab = signedIn ? QPoint(640, 24) : QPoint(60, 400);
    const QPoint before = onScreen(window);
    drag(before + grab, before + grab + QPoint(-120, 60));
    const QPoint moved = onScreen(window) - before;
    // The window manager takes the move over at the pointer's first step.
    EXPECT_NEAR(moved.x(), -120, 15);
    EXPECT_NEAR(moved.y(), 60, 15);
}

INSTANTIATE_TEST_SUITE_P(RootWindows, WindowMoves, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "HomeWindowByItsToolbar" : "SignInWindow";
                         });

TEST_F(WindowsUnderWm, AClickOnTheBackgroundLeavesNoMoveBehind) {
    QWidget* window = openRootWindow(false);
    ASSERT_NE(window, nullptr);
    const QPoint before = onScreen(window);
    pointerTo(before + QPoint(60, 400));
    // Released before the program has even seen the press.
    XTestFakeButtonEvent(x11, 1, True, 0);
    XTestFakeButtonEvent(x11, 1, False, 0);
    XFlush(x11);
    settle(300);
    pointerTo(before + QPoint(160, 450));
    pointerTo(before + QPoint(260, 500));
    settle(300);
    EXPECT_EQ(onScreen(window), before);
}

// Minimised, restored by the window manager, hidden with the program: the first reopen shows the home window.
TEST_F(WindowsUnderWm, OneReopenShowsTheHomeWindowAfterItWasMinimisedRestoredAndHidden) {
    QWidget* window = openRootWindow(true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));
    shell->performMiniaturizeOnKeyWindow();
    ASSERT_TRUE(waitFor([&] { return !isViewable(window); }));

    // What a pager or task bar asks of the window manager.
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = static_cast<::Window>(window->winId());
    activate.xclient.message_type = XInternAtom(x11, "_NET_ACTIVE_WINDOW", False);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2;
    XSendEvent(x11, DefaultRootWindow(x11), False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    XFlush(x11);
    ASSERT_TRUE(waitFor([&] { return isViewable(window) && !window->isMinimized(); }));

    shell->hide();
    ASSERT_TRUE(waitFor([&] { return !isViewable(window); }));

    delegate->applicationShouldHandleReopen(shell->hasVisibleWindows());
    EXPECT_TRUE(waitFor([&] {
        testLoop().advance(0.5);
        return isViewable(window);
    })) << "the first reopen leaves the home window off screen";
}

} // namespace
