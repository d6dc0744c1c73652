#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/View/ControlEventView.h"
#include "Platform/fake/FakeCursorControl.h"
#include "Platform/fake/FakeKeyboardTap.h"
#include "Proto/VexoPb.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/Module/ControlEvent/ControlEventTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// X11 key codes: the kernel's input code plus 8.
constexpr quint32 kSuper = 125 + 8, kC = 46 + 8, kQ = 16 + 8, kA = 30 + 8, kShift = 42 + 8, kCapsLock = 58 + 8,
                  kAlt = 56 + 8, kControl = 29 + 8, kF = 33 + 8;

class ControlEventViewTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        manager.setEventTransform([](std::string_view text) { return std::string(text); });
        manager.setConnectionHandle(2);
        manager.setContainerViewController(&page);
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new ControlEventView(&window);
        layout->addWidget(view);
        view->setControlEventManager(&manager);
        view->setContainerViewController(&page);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    void TearDown() override {
        manager.releaseAllKey();
        ControlEventManager::setKeyboardTap(nullptr);
        ControlEventManager::setCursorControl(nullptr);
        StorageTest::TearDown();
    }

    // The desktop's Caps Lock as the keyboard tap reads it, taken when the window becomes key.
    void desktopCapsLock(bool on) {
        tap->capsLock = on;
        ControlEventManager::setKeyboardTap(tap);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activate);
    }
    // The Caps Lock toggles the device was sent, in order.
    [[nodiscard]] std::vector<std::string> capsToggles() const {
        std::vector<std::string> toggles;
        for (const auto& sent : sender->all()) {
            VexoPb_Message message;
            if (sent.channel == "pbControl" && message.ParseFromString(sent.text) && message.has_simple_action() &&
                message.simple_action().has_key_toggle())
                toggles.push_back(
                    message.simple_action().key_toggle().toggle() == vexo_pb::ActionKeyToggle::ON ? "on" : "off");
        }
        return toggles;
    }

    // Sends a key event the way the desktop delivers it: to the window first.
    void key(QEvent::Type type, int qtKey, quint32 scanCode, Qt::KeyboardModifiers modifiers = {},
             const QString& text = {}, bool autoRepeat = false) {
        QKeyEvent event(type, qtKey, modifiers, scanCode, 0, 0, text, autoRepeat);
        QCoreApplication::sendEvent(window.windowHandle(), &event);
    }

    // A window move of the pointer to a point of the view, as the desktop reports it.
    void moveTo(QPoint local) {
        const QPoint global = view->mapToGlobal(local);
        QCursor::setPos(global);
        QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
        testLoop().manualClock().advance(0.01);
    }

    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    std::shared_ptr<FakeKeyboardTap> tap = std::make_shared<FakeKeyboardTap>();
    FakePage page;
    ControlEventManager manager{sender};
    QWidget window;
    ControlEventView* view = nullptr;
};

TEST_F(ControlEventViewTest, PhysicalKeysReachTheKeyStateAsMacCodes) {
    ASSERT_TRUE(window.isActiveWindow());
    key(QEvent::KeyPress, Qt::Key_Meta, kSuper);
    key(QEvent::KeyPress, Qt::Key_C, kC, Qt::MetaModifier, "c");
    key(QEvent::KeyRelease, Qt::Key_C, kC, Qt::MetaModifier, "c", true);
    key(QEvent::KeyRelease, Qt::Key_C, kC, Qt::MetaModifier, "c");
    key(QEvent::KeyRelease, Qt::Key_Meta, kSuper, Qt::MetaModifier);
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("kbd_press 59", "kbd_press 8", "kbd_release 8", "kbd_release 59"));
}

TEST_F(ControlEventViewTest, SuperQStaysLocalUnlessCapsLockIsOn) {
    key(QEvent::KeyPress, Qt::Key_Meta, kSuper);
    key(QEvent::KeyPress, Qt::Key_Q, kQ, Qt::MetaModifier, "q");
    key(QEvent::KeyRelease, Qt::Key_Q, kQ, Qt::MetaModifier, "q");
    key(QEvent::KeyRelease, Qt::Key_Meta, kSuper, Qt::MetaModifier);
    EXPECT_THAT(sender->actions(), IsEmpty());

    desktopCapsLock(true);
    key(QEvent::KeyPress, Qt::Key_Meta, kSuper);
    key(QEvent::KeyPress, Qt::Key_Q, kQ, Qt::MetaModifier, "Q");
    key(QEvent::KeyRelease, Qt::Key_Q, kQ, Qt::MetaModifier, "Q");
    key(QEvent::KeyRelease, Qt::Key_Meta, kSuper, Qt::MetaModifier);
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("kbd_press 55", "kbd_press 12", "kbd_release 12", "kbd_release 55"));
}

TEST_F(ControlEventViewTest, TheDeviceIsToldTheDesktopsCapsLockBeforeTheFirstKeyOfEachConnection) {
    desktopCapsLock(true);
    key(QEvent::KeyPress, Qt::Key_A, kA, {}, "A");
    key(QEvent::KeyRelease, Qt::Key_A, kA, {}, "A");
    EXPECT_THAT(capsToggles(), ElementsAre("on"));

    // The lock key tells its new state itself; the next letter tells nothing more.
    key(QEvent::KeyPress, Qt::Key_CapsLock, kCapsLock);
    key(QEvent::KeyRelease, Qt::Key_CapsLock, kCapsLock);
    key(QEvent::KeyPress, Qt::Key_A, kA, {}, "a");
    key(QEvent::KeyRelease, Qt::Key_A, kA, {}, "a");
    EXPECT_THAT(capsToggles(), ElementsAre("on", "off"));

    // Toggled in another program while the window was not key, then a new connection.
    desktopCapsLock(true);
    manager.setConnectionHandle(3);
    key(QEvent::KeyPress, Qt::Key_A, kA, {}, "A");
    EXPECT_THAT(capsToggles(), ElementsAre("on", "off", "on"));
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("kbd_press 0", "kbd_release 0", "kbd_press 0", "kbd_release 0", "kbd_press 0"));
}

TEST_F(ControlEventViewTest, ThePointerPutBackInGameModeIsNoMotionOfTheMouse) {
    const QPoint hold(200, 150);
    auto cursor = std::make_shared<FakeCursorControl>();
    cursor->detached = true;
    const QPoint global = view->mapToGlobal(hold);
    cursor->holdPoint = CursorControl::Point{static_cast<double>(global.x()), static_cast<double>(global.y())};
    ControlEventManager::setCursorControl(cursor);
    page.mouse.updateGameModeType(InGameModeType::inGameModeByUser);
    if (QApplication::widgetAt(view->mapToGlobal(hold)) != view)
        GTEST_SKIP() << "this platform does not place the pointer";

    // Being put back arms no fallback: only a movement of the mouse may.
    moveTo(hold);
    EXPECT_FALSE(view->viewModel().hasPendingFallback());
    moveTo(hold + QPoint(5, 0));
    EXPECT_TRUE(view->viewModel().hasPendingFallback());
    testLoop().advance(0.6);
    ASSERT_FALSE(view->viewModel().canUseIOKit());

    // Window deltas: each real move counts once, the putting back not at all.
    moveTo(hold);
    moveTo(hold + QPoint(5, 0));
    moveTo(hold);
    moveTo(hold + QPoint(5, 0));
    moveTo(hold + QPoint(10, 0));
    moveTo(hold);
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("mouse_move_relative 5 0", "mouse_move_relative 5 0", "mouse_move_relative 5 0"));
}

TEST_F(ControlEventViewTest, ModifiersAreFlagChangesAndKeysWithoutScanCodeUseTheirMeaning) {
    key(QEvent::KeyPress, Qt::Key_Shift, kShift);
    key(QEvent::KeyPress, Qt::Key_A, 0, Qt::ShiftModifier, "A");
    key(QEvent::KeyRelease, Qt::Key_A, kA, Qt::ShiftModifier, "A");
    key(QEvent::KeyRelease, Qt::Key_Shift, kShift, Qt::ShiftModifier);
    EXPECT_THAT(summaries(sender->actions()),
                ElementsAre("kbd_press 56", "kbd_press 0", "kbd_release 0", "kbd_release 56"));
}

// A tiling window manager's own full-screen key, Alt+F: the window gets Alt's press, the manager takes F, and Alt's
// release goes to the manager too. The next event the window gets shows Alt no longer held.
TEST_F(ControlEventViewTest, AModifierWhoseReleaseTheWindowManagerTookIsReleasedOnTheDevice) {
    key(QEvent::KeyPress, Qt::Key_Alt, kAlt);
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("kbd_press 58"));

    // Super+Ctrl+F, the program's own full-screen shortcut: Alt goes up on the device first, and the shortcut
    // stays local.
    key(QEvent::KeyPress, Qt::Key_Meta, kSuper);
    key(QEvent::KeyPress, Qt::Key_Control, kControl, Qt::MetaModifier);
    key(QEvent::KeyPress, Qt::Key_F, kF, Qt::MetaModifier | Qt::ControlModifier, "f");
    EXPECT_EQ(page.fullScreenToggles, 1);
    key(QEvent::KeyRelease, Qt::Key_F, kF, Qt::MetaModifier | Qt::ControlModifier, "f");
    key(QEvent::KeyRelease, Qt::Key_Control, kControl, Qt::MetaModifier | Qt::ControlModifier);
    key(QEvent::KeyRelease, Qt::Key_Meta, kSuper, Qt::MetaModifier);
    const auto sent = summaries(sender->actions());
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1], "kbd_release 58");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "kbd_press 3"), 0) << testing::PrintToString(sent);
    // Whatever went down ends up; Alt was not pressed again.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "kbd_press 58"), 1);

    // The late release, should it come after all, presses nothing.
    sender->clear();
    key(QEvent::KeyRelease, Qt::Key_Alt, kAlt, Qt::AltModifier);
    EXPECT_THAT(sender->actions(), IsEmpty());
}

// A click carries the modifiers the keyboard holds, not one it let go where the window could not see.
TEST_F(ControlEventViewTest, AClickAfterAModifierWasLetGoElsewhereReleasesItFirst) {
    key(QEvent::KeyPress, Qt::Key_Shift, kShift);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    const auto sent = summaries(sender->actions());
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "kbd_press 56");
    EXPECT_EQ(sent[1], "kbd_release 56");
}

TEST_F(ControlEventViewTest, AStoppedMonitorForwardsNothingUntilReset) {
    view->stopListen();
    EXPECT_FALSE(view->hasLocalMonitor());
    key(QEvent::KeyPress, Qt::Key_A, kA, {}, "a");
    EXPECT_THAT(sender->actions(), IsEmpty());
    view->resetKeyboard();
    key(QEvent::KeyPress, Qt::Key_A, kA, {}, "a");
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("kbd_press 0"));
}

} // namespace
