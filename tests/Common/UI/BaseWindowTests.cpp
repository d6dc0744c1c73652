#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/BaseWindow.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Stands in for the application delegate's list: owns what it holds, releases on removal.
struct ControllerList final : CustomWindowControllerRegistry {
    std::vector<std::unique_ptr<AutoManagedWindowController>> held;

    void addCustomWindowController(AutoManagedWindowController* c) override {
        if (std::none_of(held.begin(), held.end(), [&](const auto& h) { return h.get() == c; }))
            held.emplace_back(c);
    }
    void removeCustomWindowController(AutoManagedWindowController* c) override {
        const auto it = std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.get() == c; });
        if (it != held.end()) {
            it->release()->deleteLater();
            held.erase(it);
        }
    }
    bool holds(const AutoManagedWindowController* c) const {
        return std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.get() == c; });
    }
};

struct RegistryScope {
    ControllerList list;
    RegistryScope() { AutoManagedWindowController::setRegistry(&list); }
    ~RegistryScope() { AutoManagedWindowController::setRegistry(nullptr); }
};

} // namespace

TEST(BaseWindow, PlainWindowIsFixedSizeAtTheOriginAndOutOfTheWindowsMenu) {
    BaseWindow window;
    EXPECT_EQ(window.contentRect(), Ruvane::Rect(0, 0, 400, 400));
    EXPECT_EQ(window.styleMask(),
              BaseWindow::titled | BaseWindow::closable | BaseWindow::miniaturizable | BaseWindow::fullSizeContentView);
    EXPECT_FALSE(window.isResizable());
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.isExcludedFromWindowsMenu());
}

TEST(BaseWindow, ExplicitRectangleAndStyleAreKept) {
    const unsigned style = BaseWindow::titled | BaseWindow::resizable;
    BaseWindow window(Ruvane::Rect(20, 30, 640, 480), style);
    EXPECT_EQ(window.contentRect(), Ruvane::Rect(20, 30, 640, 480));
    EXPECT_EQ(window.styleMask(), style);
    EXPECT_TRUE(window.isResizable());
    EXPECT_TRUE(window.isExcludedFromWindowsMenu());
}

TEST(BaseWindow, UnsetDatesReadAsTheirFirstRead) {
    BaseWindow window;
    const double first = window.minimizedTime();
    EXPECT_EQ(first, Clock::current().wallTime());
    testLoop().advance(5);
    EXPECT_EQ(window.minimizedTime(), first);
    EXPECT_EQ(window.activeTime(), first + 5);
    window.setMinimizedTime(42);
    EXPECT_EQ(window.minimizedTime(), 42);
}

TEST(AutoManagedWindowController, StaysListedUntilItsWindowCloses) {
    RegistryScope scope;
    auto* first = new AutoManagedWindowController(new BaseWindow);
    auto* second = new AutoManagedWindowController(new BaseWindow);
    EXPECT_TRUE(scope.list.holds(first));
    EXPECT_TRUE(scope.list.holds(second));
    EXPECT_EQ(first->window()->delegate(), first);

    first->window()->close();
    EXPECT_FALSE(scope.list.holds(first));
    EXPECT_TRUE(scope.list.holds(second));
}

TEST(AutoManagedWindowController, WithoutARegistryOrWindowItOnlyDoesWhatItCan) {
    AutoManagedWindowController loose(new BaseWindow);
    EXPECT_EQ(loose.window()->delegate(), &loose);
    loose.window()->close();

    RegistryScope scope;
    auto* windowless = new AutoManagedWindowController;
    EXPECT_TRUE(scope.list.holds(windowless));
}

TEST(BaseView, OnlyAViewThatAsksForItMovesTheWindow) {
    BaseView plain;
    EXPECT_FALSE(plain.mouseDownCanMoveWindow());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.accept();
    QCoreApplication::sendEvent(&plain, &press);
    // A plain view leaves the press to the views behind it.
    EXPECT_FALSE(press.isAccepted());

    BaseView handle;
    handle.setCanMoveWindow(true);
    EXPECT_TRUE(handle.mouseDownCanMoveWindow());
}
