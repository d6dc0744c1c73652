// The sign-in and home windows as the program builds them (the root-window factories and the home wiring) against
// DevService, on a private X server framed by openbox, pressed and dragged with XTest: moved by their background,
// and brought back by a reopen after they were minimised, restored by the window manager and hidden.
#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ProgramServicesStatusItem.h"
#include "AppDelegate/ProgramServicesWindows.h"
#include "AppDelegate/QtShellApplication.h"
#include "AppDelegate/SplitHomeProgramWiring.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/BaseWindowController.h"
#include "Common/UI/QtWindowController.h"
#include "Common/UI/SheetAttachment.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/SpiltHome/Window/SplitHomeShellWindowController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Platform/Keychain.h"
#include "Platform/Menu.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "Ruvane/ImageButton.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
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
        services.makeStatusItem = [] { return ProgramServicesStatusItem::make(); };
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
    QWidget* openRootWindow(bool signedIn, bool keepSheet = false) {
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
        if (signedIn && !keepSheet) {
            // The new features' sheet comes over a new home window once; the user closes it.
            (void)waitFor([&] { return SheetAttachment::shownSheet(window) != nullptr; }, 5);
            if (QWidget* sheet = SheetAttachment::shownSheet(window))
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

    // The windows the window manager lists for pagers and task bars, bottom to top.
    std::vector<::Window> clients() const {
        std::vector<::Window> found;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        const Atom stacking = XInternAtom(x11, "_NET_CLIENT_LIST_STACKING", False);
        if (XGetWindowProperty(x11, DefaultRootWindow(x11), stacking, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                               &left, &data) == Success &&
            data && format == 32) {
            const auto* ids = reinterpret_cast<const unsigned long*>(data);
            found.assign(ids, ids + count);
        }
        if (data)
            XFree(data);
        return found;
    }
    // Listed by the window manager: a task bar offers it, whether it is minimised or not.
    bool isListed(QWidget* window) const {
        const auto listed = clients();
        return std::find(listed.begin(), listed.end(), static_cast<::Window>(window->winId())) != listed.end();
    }
    bool isAbove(::Window upper, ::Window lower) const {
        const auto listed = clients();
        const auto a = std::find(listed.begin(), listed.end(), upper);
        const auto b = std::find(listed.begin(), listed.end(), lower);
        return a != listed.end() && b != listed.end() && a > b;
    }
    // The root window's widget as the program built it, whether or not it is on screen.
    QWidget* rootWidget() const {
        auto* wrapped = dynamic_cast<QtWindowController*>(delegate->windowController.get());
        return wrapped && wrapped->controller() ? wrapped->controller()->window() : nullptr;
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

// A sheet is attached to its window: a drag on the window's toolbar moves the window, and the sheet goes with it.
TEST_F(WindowsUnderWm, WithASheetShownADragOnTheBackgroundMovesTheWindowAndItsSheet) {
    QWidget* window = openRootWindow(true, true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitFor([&] { return SheetAttachment::shownSheet(window) != nullptr; }));
    QWidget* sheet = SheetAttachment::shownSheet(window);
    settle(300);
    const QPoint before = onScreen(window);
    const QPoint sheetBefore = onScreen(sheet);
    const QPoint grab(640, 24);
    drag(before + grab, before + grab + QPoint(-120, 60));
    const QPoint moved = onScreen(window) - before;
    EXPECT_NEAR(moved.x(), -120, 15) << "the window stayed put under its sheet";
    EXPECT_NEAR(moved.y(), 60, 15);
    ASSERT_EQ(SheetAttachment::shownSheet(window), sheet);
    EXPECT_TRUE(waitFor([&] { return onScreen(sheet) - sheetBefore == onScreen(window) - before; }, 5))
        << "the sheet stayed behind";
}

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

// The desktop's tray as the toolkit finds one: the owner of the screen's tray selection, announced to the clients.
class TrayHost final {
public:
    explicit TrayHost(Display* display) : display_(display) {
        const ::Window root = DefaultRootWindow(display);
        window_ = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
        const Atom selection = XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False);
        XSetSelectionOwner(display, selection, window_, CurrentTime);
        XEvent manager{};
        manager.xclient.type = ClientMessage;
        manager.xclient.window = root;
        manager.xclient.message_type = XInternAtom(display, "MANAGER", False);
        manager.xclient.format = 32;
        manager.xclient.data.l[0] = CurrentTime;
        manager.xclient.data.l[1] = static_cast<long>(selection);
        manager.xclient.data.l[2] = static_cast<long>(window_);
        XSendEvent(display, root, False, StructureNotifyMask, &manager);
        XFlush(display);
    }
    ~TrayHost() {
        XDestroyWindow(display_, window_);
        XFlush(display_);
    }
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

private:
    Display* display_;
    ::Window window_ = 0;
};

// The toolkit's own window that carries the tray icon, when it is on screen.
QWidget* shownTrayIcon() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("QSystemTrayIconSys") && widget->isVisible())
            return widget;
    return nullptr;
}

// The status item is the way back to a program without windows: neither a sign-out nor a hide takes it away.
TEST_F(WindowsUnderWm, TheTrayIconStaysThroughASignOutAndAHide) {
    TrayHost tray(x11);
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    delegate->setupStatusItem();
    ASSERT_TRUE(waitFor([] { return shownTrayIcon() != nullptr; }));
    ASSERT_NE(openRootWindow(true), nullptr);

    bool closed = false;
    delegate->closeAllUserWindows([&] { closed = true; });
    ASSERT_TRUE(waitFor([&] {
        testLoop().advance(0.1);
        return closed;
    }));
    EXPECT_NE(shownTrayIcon(), nullptr) << "the sign-out closed the tray icon";

    delegate->setupRootWindow(true);
    settle(300);
    shell->hide();
    settle(300);
    EXPECT_NE(shownTrayIcon(), nullptr) << "the hide took the tray icon with the windows";
    delegate->statusItem.reset();
}

// Where the desktop has no tray, a home window that would go while the program keeps running is minimised instead.
TEST_F(WindowsUnderWm, WithoutATrayTheHomeWindowsCloseButtonMinimisesIt) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    KeyValueStorageManager::shared().closeImmediately.set(false);
    delegate->setupStatusItem();
    QWidget* window = openRootWindow(true);
    ASSERT_NE(window, nullptr);
    auto* root = dynamic_cast<SplitHomeShellWindowController*>(delegate->windowController.get());
    ASSERT_TRUE(root && root->home() && root->home()->windowButtons());
    QWidget* close = root->home()->windowButtons()->closeButton();
    pointerTo(close->mapToGlobal(close->rect().center()));
    button(true);
    button(false);
    EXPECT_TRUE(waitFor([&] { return window->isMinimized(); })) << "closed into nothing";
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(delegate->willTerminal);
}

// A desktop without a tray gives the program waiting in the background no icon: its main window waits minimised,
// where the task list offers it. With a tray the icon is the way back and no window shows.
struct StartAtLoginCase {
    const char* name;
    bool tray;
    bool signedIn;
};

class StartAtLogin : public WindowsUnderWm, public testing::WithParamInterface<StartAtLoginCase> {};

TEST_P(StartAtLogin, WaitsInTheTrayOrMinimised) {
    const auto& c = GetParam();
    std::unique_ptr<TrayHost> tray = c.tray ? std::make_unique<TrayHost>(x11) : nullptr;
    ASSERT_TRUE(waitFor([&] { return QSystemTrayIcon::isSystemTrayAvailable() == c.tray; }));
    if (c.signedIn) {
        signIn();
        UserManager::shared().token.set(*token);
        UserManager::shared().userID.set(*userID);
    }
    delegate->applicationDidFinishLaunching({"velkor", "-startup"});
    QWidget* window = rootWidget();
    ASSERT_NE(window, nullptr);
    if (c.tray) {
        ASSERT_TRUE(waitFor([] { return shownTrayIcon() != nullptr; }));
        settle(500);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(isListed(window));
    } else {
        EXPECT_TRUE(waitFor([&] { return isListed(window); })) << "no window and no icon";
        EXPECT_TRUE(window->isMinimized());
        EXPECT_FALSE(isViewable(window));
    }
    EXPECT_TRUE(delegate->startUp);
    delegate->statusItem.reset();
}

INSTANTIATE_TEST_SUITE_P(Desktops, StartAtLogin,
                         testing::Values(StartAtLoginCase{"SignInWindowWithoutATray", false, false},
                                         StartAtLoginCase{"HomeWindowWithoutATray", false, true},
                                         StartAtLoginCase{"HomeWindowWithATray", true, true}),
                         [](const testing::TestParamInfo<StartAtLoginCase>& info) { return info.param.name; });

// Brought back from the task list, the window a start at login left minimised is the user asking for it: the
// update check runs (here it cannot reach the service), then the program comes to the front as from the tray.
TEST_F(WindowsUnderWm, WithoutATrayTheWindowOfAStartAtLoginBackFromTheTaskListRunsTheUpdateCheck) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    delegate->applicationDidFinishLaunching({"velkor", "-startup"});
    QWidget* window = rootWidget();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitFor([&] { return isListed(window) && window->isMinimized(); }));

    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = static_cast<::Window>(window->winId());
    activate.xclient.message_type = XInternAtom(x11, "_NET_ACTIVE_WINDOW", False);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2;
    XSendEvent(x11, DefaultRootWindow(x11), False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    XFlush(x11);
    ASSERT_TRUE(waitFor([&] { return isViewable(window) && !window->isMinimized(); }));
    EXPECT_TRUE(waitFor([&] {
        testLoop().advance(2);
        return !delegate->startUp;
    })) << "no update check ran";
    EXPECT_EQ(shell->activationPolicy(), ActivationPolicy::regular);
    delegate->statusItem.reset();
}

// The program's hide (its menu's chord) on a desktop without a tray keeps the home window minimised, and the
// window's return from the task list is the program's return.
TEST_F(WindowsUnderWm, WithoutATrayAHideLeavesTheHomeWindowMinimised) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    delegate->setupStatusItem();
    delegate->setupMainMenu();
    QWidget* window = openRootWindow(true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(performKeyEquivalent(*delegate->mainMenu, "h", menuModifierCommand));
    ASSERT_TRUE(waitFor([&] { return !isViewable(window); }));
    settle(300);
    EXPECT_TRUE(isListed(window)) << "hidden where nothing leads back";
    EXPECT_TRUE(window->isMinimized());
    delegate->statusItem.reset();
}

// Where the desktop has no tray, the user's close of the sign-in window minimises it rather than leaving the
// program with nothing on screen.
TEST_F(WindowsUnderWm, WithoutATrayClosingTheSignInWindowMinimisesIt) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    KeyValueStorageManager::shared().closeImmediately.set(false);
    delegate->setupStatusItem();
    QWidget* window = openRootWindow(false);
    ASSERT_NE(window, nullptr);
    window->close();
    EXPECT_TRUE(waitFor([&] { return window->isMinimized(); })) << "closed into nothing";
    EXPECT_TRUE(isListed(window));
    delegate->statusItem.reset();
}

// At login the program often starts before the panel that holds the tray: the icon docks when the tray comes,
// and from then on the program counts on it.
TEST_F(WindowsUnderWm, ATrayThatAppearsAfterTheStartHoldsTheIcon) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    delegate->setupStatusItem();
    settle(300);
    ASSERT_EQ(shownTrayIcon(), nullptr);
    EXPECT_FALSE(delegate->hasStatusArea());

    auto tray = std::make_unique<TrayHost>(x11);
    EXPECT_TRUE(waitFor([] { return shownTrayIcon() != nullptr; })) << "the icon never docked";
    EXPECT_TRUE(delegate->hasStatusArea());

    tray.reset();
    EXPECT_TRUE(waitFor([&] { return !delegate->hasStatusArea(); })) << "counts on a tray that is gone";
    delegate->statusItem.reset();
}

// A tray that goes away (its panel crashed) while the home window waits in it leaves the program with no icon: the
// window is shown minimised, where the task list offers it, as on a desktop without a tray.
TEST_F(WindowsUnderWm, ATrayThatGoesAwayLeavesTheWindowWaitingInItMinimised) {
    auto tray = std::make_unique<TrayHost>(x11);
    ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    signIn();
    UserManager::shared().token.set(*token);
    UserManager::shared().userID.set(*userID);
    delegate->applicationDidFinishLaunching({"velkor", "-startup"});
    QWidget* window = rootWidget();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitFor([] { return shownTrayIcon() != nullptr; }));
    settle(500);
    ASSERT_FALSE(window->isVisible());
    ASSERT_FALSE(isListed(window));

    tray.reset();
    EXPECT_TRUE(waitFor([&] { return isListed(window); })) << "no window and no icon";
    EXPECT_TRUE(window->isMinimized());
    EXPECT_FALSE(isViewable(window));
    delegate->statusItem.reset();
}

// A second start (or a click on the tray icon) while another program's window covers the home window: the home
// window comes in front and takes the keyboard.
TEST_F(WindowsUnderWm, ASecondStartRaisesACoveredHomeWindow) {
    QWidget* window = openRootWindow(true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));

    const ::Window cover = XCreateSimpleWindow(x11, DefaultRootWindow(x11), 0, 0, 1440, 900, 0, 0, 0xffffff);
    XMapRaised(x11, cover);
    XFlush(x11);
    const auto home = static_cast<::Window>(window->winId());
    ASSERT_TRUE(waitFor([&] { return isAbove(cover, home); }));
    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = cover;
    activate.xclient.message_type = XInternAtom(x11, "_NET_ACTIVE_WINDOW", False);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2;
    XSendEvent(x11, DefaultRootWindow(x11), False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    XFlush(x11);
    ASSERT_TRUE(waitFor([&] { return isAbove(cover, home) && QApplication::activeWindow() == nullptr; }));

    shell->reopen();
    EXPECT_TRUE(waitFor([&] {
        testLoop().advance(0.5);
        return isAbove(home, cover) && QApplication::activeWindow() == window;
    })) << "the home window stayed under the other program's window";

    XDestroyWindow(x11, cover);
    XFlush(x11);
}

} // namespace
