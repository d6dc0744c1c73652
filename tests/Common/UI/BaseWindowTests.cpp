#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/BaseView.h"
#include "Common/UI/BaseWindow.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <functional>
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

namespace {

// `local` counts from where the target was when the press came: the pointer stays put on screen while the window
// moves under it.
void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons held) {
    static QPoint origin;
    if (type == QEvent::MouseButtonPress)
        origin = target->mapToGlobal(QPoint(0, 0));
    const QPointF global(origin + local);
    QMouseEvent event(type, QPointF(local), QPointF(local), global, Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Without a window manager to hand the move to, the window follows the pointer itself.
struct DragCase {
    const char* name;
    bool releasedAtOnce;
    QPoint expectedShift;
};

} // namespace

TEST(BaseView, AMoveStartsOnlyOnADragAndAClickLeavesNoneBehind) {
    for (const DragCase& c : {DragCase{"drag", false, {30, 20}}, DragCase{"click", true, {0, 0}}}) {
        BaseWindow window;
        auto* handle = new BaseView(&window);
        handle->setGeometry(0, 0, 100, 40);
        handle->setCanMoveWindow(true);
        window.move(200, 200);
        window.show();
        const QPoint before = window.pos();
        sendMouse(handle, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
        if (c.releasedAtOnce) {
            sendMouse(handle, QEvent::MouseButtonRelease, {10, 10}, Qt::NoButton);
            // The pointer goes on with the button up, over the same view.
            sendMouse(handle, QEvent::MouseMove, {40, 30}, Qt::NoButton);
        } else {
            sendMouse(handle, QEvent::MouseMove, {25, 20}, Qt::LeftButton);
            sendMouse(handle, QEvent::MouseMove, {40, 30}, Qt::LeftButton);
            sendMouse(handle, QEvent::MouseButtonRelease, {40, 30}, Qt::NoButton);
        }
        EXPECT_EQ(window.pos() - before, c.expectedShift) << c.name;
    }
}

TEST(BaseWindow, OnlyAWindowMovableByItsBackgroundMovesByADragOnIt) {
    BaseWindow window;
    window.setMovableByWindowBackground(true);
    window.move(200, 200);
    window.show();
    const QPoint before = window.pos();
    // A press no view took reaches the window itself.
    sendMouse(&window, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseMove, {120, 110}, Qt::LeftButton);
    sendMouse(&window, QEvent::MouseButtonRelease, {120, 110}, Qt::NoButton);
    EXPECT_EQ(window.pos() - before, QPoint(20, 10));

    BaseWindow fixed;
    fixed.move(200, 200);
    fixed.show();
    sendMouse(&fixed, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    sendMouse(&fixed, QEvent::MouseMove, {120, 110}, Qt::LeftButton);
    EXPECT_EQ(fixed.pos(), QPoint(200, 200)) << "not movable by its background";
}

// Only the window's background moves it: a press that reaches the window over a disabled control, or over a scroll
// area's empty background, moves nothing.
TEST(BaseWindow, APressOverADisabledControlOrAScrollAreaDoesNotMoveTheWindow) {
    struct Case {
        const char* name;
        std::function<void(QWidget& window)> place;
        QPoint shift;
    };
    const std::vector<Case> cases = {
        {"plain view", [](QWidget& window) { (new QWidget(&window))->setGeometry(50, 50, 100, 100); }, {20, 10}},
        {"disabled button",
         [](QWidget& window) {
             auto* button = new QPushButton("Retry", &window);
             button->setGeometry(50, 50, 100, 100);
             button->setEnabled(false);
         },
         {0, 0}},
        {"scroll area", [](QWidget& window) { (new QScrollArea(&window))->setGeometry(50, 50, 100, 100); }, {0, 0}},
    };
    for (const auto& c : cases) {
        BaseWindow window;
        window.setMovableByWindowBackground(true);
        c.place(window);
        window.move(200, 200);
        window.show();
        const QPoint before = window.pos();
        sendMouse(&window, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseMove, {120, 110}, Qt::LeftButton);
        sendMouse(&window, QEvent::MouseButtonRelease, {120, 110}, Qt::NoButton);
        EXPECT_EQ(window.pos() - before, c.shift) << c.name;
    }
}
