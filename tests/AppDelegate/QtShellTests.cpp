#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/QtShellApplication.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/BaseWindow.h"
#include "Common/UI/QtShellWindow.h"
#include "Common/UI/QtWindowController.h"
#include "tests/AppDelegate/ShellFakes.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

class AboutAppWindowController final : public AutoManagedWindowController {
public:
    AboutAppWindowController() : AutoManagedWindowController(new BaseWindow()) {}
};

TEST(QtShellWindow, ToolkitWindowsReportTheNamesTheShellCountsAsSystemWindows) {
    QMenu menu;
    QWidget tip(nullptr, Qt::ToolTip);
    QWidget panel(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    QWidget plainTool(nullptr, Qt::Tool);
    BaseWindow window;
    EXPECT_EQ(QtShellWindow::of(&menu)->className(), "NSMenuWindow");
    EXPECT_EQ(QtShellWindow::of(&tip)->className(), "NSToolTip");
    EXPECT_TRUE(isSystemWindow(*QtShellWindow::of(&menu)));
    EXPECT_TRUE(isSystemWindow(*QtShellWindow::of(&tip)));
    EXPECT_TRUE(isSystemWindow(*QtShellWindow::of(&panel)));
    EXPECT_FALSE(isSystemWindow(*QtShellWindow::of(&plainTool)));
    EXPECT_EQ(QtShellWindow::of(&window)->className(), "BaseWindow");
    EXPECT_FALSE(isSystemWindow(*QtShellWindow::of(&window)));
    // One view per window, made once.
    EXPECT_EQ(QtShellWindow::of(&window), QtShellWindow::of(&window));
}

TEST(QtShellWindow, KeepsTheDockTimesInTheWindowAndTellsItsManagedKind) {
    BaseWindow window;
    auto* view = QtShellWindow::of(&window);
    EXPECT_EQ(view->managedKind(), ManagedWindowKind::other);
    QtShellWindow::setManagedKind(&window, ManagedWindowKind::control);
    EXPECT_EQ(view->managedKind(), ManagedWindowKind::control);
    view->setMinimizedTime(12);
    view->setActiveTime(34);
    EXPECT_EQ(window.minimizedTime(), 12);
    EXPECT_EQ(window.activeTime(), 34);
}

// Each registration wraps the controller anew: the list holds the controller once, whichever wrapper comes, and a
// wrapper turned away does not take the controller with it.
TEST(QtShellApplication, AControllerRegisteredTwiceIsListedOnceAndStaysAlive) {
    auto shell = std::make_shared<QtShellApplication>();
    auto delegate = std::make_shared<AppDelegate>(shell, AppDelegateServices{});
    shell->setDelegate(delegate);
    AutoManagedWindowController::setRegistry(shell.get());

    auto* about = new AboutAppWindowController();
    QPointer<AboutAppWindowController> watch(about);
    about->registerWithAppDelegate();
    delegate->addCustomWindowController(std::make_shared<QtWindowController>(about, false));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(watch.isNull());
    EXPECT_EQ(delegate->customWindowControllers.size(), 1u);

    // Another controller of the same class is another entry.
    auto* second = new AboutAppWindowController();
    EXPECT_EQ(delegate->customWindowControllers.size(), 2u);

    about->window()->close();
    second->window()->close();
    EXPECT_TRUE(delegate->customWindowControllers.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    AutoManagedWindowController::setRegistry(nullptr);
}

TEST(QtShellApplication, WindowsThatRegisterThemselvesJoinAndLeaveTheDelegatesList) {
    auto shell = std::make_shared<QtShellApplication>();
    auto delegate = std::make_shared<AppDelegate>(shell, AppDelegateServices{});
    shell->setDelegate(delegate);
    AutoManagedWindowController::setRegistry(shell.get());

    auto* about = new AboutAppWindowController();
    ASSERT_EQ(delegate->customWindowControllers.size(), 1u);
    EXPECT_EQ(delegate->customWindowControllers[0]->typeName(), "AboutAppWindowController");
    about->showWindow();
    EXPECT_EQ(QtShellWindow::of(about->window())->windowControllerTypeName(), "AboutAppWindowController");
    EXPECT_TRUE(shell->hasVisibleWindows());

    // Asked for again, the open window comes forward instead of a second one.
    delegate->openAutoManagedWindow("AboutAppWindowController");
    EXPECT_EQ(delegate->customWindowControllers.size(), 1u);

    QPointer<AboutAppWindowController> watch(about);
    about->window()->close();
    EXPECT_TRUE(delegate->customWindowControllers.empty());
    // The list let go of it: it goes once the event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_FALSE(shell->hasVisibleWindows());
    AutoManagedWindowController::setRegistry(nullptr);
}

TEST(QtShellApplication, ARootControllerIsReleasedWhenReplaced) {
    auto shell = std::make_shared<QtShellApplication>();
    QPointer<BaseWindowController> controller(new BaseWindowController(new BaseWindow()));
    {
        QtWindowController wrapper(controller, true);
        EXPECT_EQ(wrapper.typeName(), "BaseWindowController");
        ASSERT_NE(wrapper.window(), nullptr);
        wrapper.showWindow();
        EXPECT_TRUE(wrapper.window()->isVisible());
        wrapper.close();
        EXPECT_FALSE(wrapper.window()->isVisible());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller.isNull());
}

// Runs a Qt event loop until the program is told to quit; the code it quit with, or nothing when it did not.
std::optional<int> runUntilQuit(QtShellApplication& shell, const std::function<void()>& start) {
    QEventLoop loop;
    shell.quitApplication = [&loop] { loop.exit(0); };
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.exit(-1);
    });
    guard.start(5000);
    QTimer::singleShot(0, start);
    const int code = loop.exec();
    return timedOut ? std::nullopt : std::optional<int>(code);
}

TEST(QtShellApplication, QuittingWithoutSessionsReleasesTheEngineAndEndsTheProgram) {
    auto shell = std::make_shared<QtShellApplication>();
    AppDelegateServices services;
    std::atomic<int> releases = 0;
    services.engine.deleteSelf = [&] {
        ++releases;
        return std::uint64_t(0);
    };
    auto delegate = std::make_shared<AppDelegate>(shell, services);
    shell->setDelegate(delegate);
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [] { testLoop().drain(); });
    pump.start(1);

    EXPECT_EQ(runUntilQuit(*shell, [&] { shell->terminate(); }), 0);
    EXPECT_EQ(releases.load(), 1);
}

TEST(QtShellApplication, QuittingWithASessionThatDoesNotAnswerEndsTheProgramAfterTwoSeconds) {
    auto shell = std::make_shared<QtShellApplication>();
    auto delegate = std::make_shared<AppDelegate>(shell, AppDelegateServices{});
    shell->setDelegate(delegate);
    auto fakeApp = std::make_shared<FakeShellApplication>();
    auto session = std::make_shared<FakeControlWindowController>(fakeApp->addWindow("ControlDeviceWindow"), "d");
    delegate->controlWindowController.push_back(session);

    EXPECT_EQ(runUntilQuit(*shell,
                           [&] {
                               shell->terminate();
                               testLoop().advance(1.9);
                               EXPECT_EQ(session->closed, 1);
                               QTimer::singleShot(0, [] { testLoop().advance(0.1); });
                           }),
              0);
}

// A session manager's Die reaches the program as the toolkit's quit event, sent from inside the session manager's
// callback; the main window's close would only minimise it. The termination runs instead and ends the loop.
TEST(QtShellApplication, TheDesktopsQuitRunsTheTermination) {
    auto shell = std::make_shared<QtShellApplication>();
    AppDelegateServices services;
    std::atomic<int> releases = 0;
    services.engine.deleteSelf = [&] {
        ++releases;
        return std::uint64_t(0);
    };
    auto delegate = std::make_shared<AppDelegate>(shell, services);
    shell->setDelegate(delegate);
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [] { testLoop().drain(); });
    pump.start(1);

    const auto code = runUntilQuit(*shell, [&] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(releases.load(), 1);
}

} // namespace
