#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/QtShellApplication.h"
#include "AppDelegate/QtShellWindow.h"
#include "AppDelegate/QtWindowController.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/BaseWindow.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMenu>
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

} // namespace
