#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/ControlEventTimer.h"
#include "Module/ControlEvent/ControlEventViewModel.h"
#include "Module/ControlEvent/MacKeyboardTable.h"
#include "Platform/fake/FakeKeyboardTap.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/Module/ControlEvent/ControlEventTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

constexpr uint64_t kNone = MacModifierFlag::kNoModifier;
constexpr uint64_t kCmd = kNone | MacModifierFlag::kCommand;
constexpr uint64_t kCmdCtrl = kCmd | MacModifierFlag::kControl;

class ViewModelTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        manager.setEventTransform([](std::string_view text) { return std::string(text); });
        manager.setConnectionHandle(4);
        manager.setContainerViewController(&page);
        view.setControlEventManager(&manager);
        view.setContainerViewController(&page);
    }
    void TearDown() override {
        manager.releaseAllKey();
        StorageTest::TearDown();
    }
    LocalKeyEvent key(LocalKeyEvent::Type type, int64_t code, uint64_t flags, std::string characters = {}) {
        return {type, code, flags, std::move(characters)};
    }

    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    FakePage page;
    ControlEventManager manager{sender};
    ControlEventViewModel view;
};

TEST_F(ViewModelTest, AbsoluteMovesAreLimitedToOnePerFiveMilliseconds) {
    view.mouseMoved({10, 10}, 1.000, {}, true);
    view.mouseMoved({11, 10}, 1.003, {}, true);
    view.mouseMoved({12, 10}, 1.006, {}, true);
    view.mouseMoved({13, 10}, 2.000, {}, false);
    view.ofsetForScrollView = {0.0000001, -0.0000001};
    view.mouseMoved({14.5, 10}, 2.000, {}, true);
    view.ofsetForScrollView = {100, 20};
    view.mouseDragged({1, 1}, 3.000, {}, true);
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("mouse_move_absolute 10 10", "mouse_move_absolute 12 10",
                                                          "mouse_move_absolute 14 10", "mouse_move_absolute 101 21"));
}

TEST_F(ViewModelTest, RelativeMovesHeldBackWithinFiveMillisecondsGoOutWithTheNext) {
    page.mouse.updateGameModeType(InGameModeType::inGameModeByUser);
    view.handleIOKitMouseDelta(2, 1);
    testLoop().manualClock().advance(0.002);
    view.handleIOKitMouseDelta(3, 0);
    testLoop().manualClock().advance(0.004);
    view.handleIOKitMouseDelta(1, 1);
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("mouse_move_relative 2 1", "mouse_move_relative 4 1"));

    // The device's own speed.
    KeyValueStorageManager::shared().gameModeMouseSpeed.modify([](auto& speeds) { speeds["device-1"] = 10; });
    testLoop().manualClock().advance(1);
    view.handleIOKitMouseDelta(3, 0);
    EXPECT_EQ(summary(sender->actions().back()), "mouse_move_relative 6 0");
}

TEST_F(ViewModelTest, WithoutRawDeltasGameModeFallsBackToWindowDeltasAfterHalfASecond) {
    LogCapture logs;
    page.mouse.updateGameModeType(InGameModeType::inGameModeByAuto);
    view.mouseMoved({5, 5}, 1.0, {2.2, -1.5}, true);
    EXPECT_THAT(sender->actions(), IsEmpty());
    EXPECT_TRUE(view.hasPendingFallback());
    testLoop().advance(0.49);
    EXPECT_TRUE(view.canUseIOKit());
    testLoop().advance(0.02);
    EXPECT_FALSE(view.canUseIOKit());
    EXPECT_EQ(logs.matching("降级鼠标处理到CGevent").size(), 1u);

    // Window deltas rounded up; a raw delta now is ignored.
    view.mouseMoved({6, 6}, 1.6, {2.2, -1.5}, true);
    view.handleIOKitMouseDelta(50, 50);
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("mouse_move_relative 3 -1"));

    // Leaving game mode brings raw deltas back.
    page.mouse.updateGameModeType(InGameModeType::exitGameModeByUser);
    view.mouseMoved({7, 7}, 2.0, {}, true);
    EXPECT_TRUE(view.canUseIOKit());
}

TEST_F(ViewModelTest, ARawDeltaInTimeCancelsTheFallback) {
    page.mouse.updateGameModeType(InGameModeType::inGameModeByUser);
    view.mouseMoved({5, 5}, 1.0, {1, 1}, true);
    view.handleIOKitMouseDelta(1, 0);
    testLoop().advance(1);
    EXPECT_TRUE(view.canUseIOKit());
    EXPECT_FALSE(view.hasPendingFallback());
}

TEST_F(ViewModelTest, ButtonsPressedInTheViewAreReleasedWhereverTheyGoUp) {
    // The pending floating-ball restore cannot run yet (the page's own pointer test fails).
    page.pointerOver = false;
    view.mouseDown({3, 4}, 1.0, true);
    view.mouseUp(0, false);
    view.mouseUp(0, false);
    view.mouseDown({3, 4}, 2.0, false);
    view.otherMouseDown(3, true);
    view.otherMouseUp(3, true);
    view.otherMouseDown(7, true);
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("mouse_move_absolute 3 4", "mouse_press 1", "mouse_release 1",
                                                          "mouse_press 8", "mouse_release 8"));
    EXPECT_EQ(page.connectStateHides, 1);
    EXPECT_TRUE(page.mouse.needHandleFloatingBallAction);
}

TEST_F(ViewModelTest, WheelStepsRoundByAxisAndFollowTheLastClearAxis) {
    struct Case {
        double dx, dy;
        bool precise;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0.4, -0.4, true, "mouse_scroll 0 -2"}, // y away from zero, x up: |1| == |-1|, vertical by default
        {0, -1, false, "mouse_scroll 0 -120"},  {3, 1, true, "mouse_scroll -6 0"}, // horizontal, and remembered
        {0, 0, true, "mouse_scroll 0 0"},    // equal: the last clear axis, horizontal
        {-0.4, 0, true, "mouse_scroll 0 0"}, // -0.4 rounds up to 0
        {0, 2, false, "mouse_scroll 0 240"},
    };
    for (const auto& c : cases) {
        sender->clear();
        view.scrollWheel(c.dx, c.dy, c.precise);
        EXPECT_THAT(summaries(sender->actions()), ElementsAre(c.expected)) << c.dx << "," << c.dy;
    }
}

TEST_F(ViewModelTest, APinchHoldsControlAndSendsWheelStepsOfSeventy) {
    using Phase = ControlEventViewModel::GesturePhase;
    view.magnify(Phase::began, 0);
    view.magnify(Phase::changed, 70);
    view.magnify(Phase::changed, 80);
    EXPECT_DOUBLE_EQ(view.trackPadZoom(), 10);
    view.magnify(Phase::ended, 0);
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("kbd_press 59", "mouse_scroll 0 24", "kbd_release 59"));
    EXPECT_THAT(manager.modifyKeySet(), IsEmpty());
    EXPECT_THAT(manager.localModifyKeySet(), IsEmpty());
}

TEST_F(ViewModelTest, TheMoveThatPlacedThePointerAfterGameModeIsNotSent) {
    page.mouse.currentExitGameModePosition = Ruvane::Point{500.001, 300};
    view.mouseMoved({500, 300.004}, 1.0, {}, true);
    EXPECT_THAT(sender->actions(), IsEmpty());
    EXPECT_FALSE(page.mouse.currentExitGameModePosition.has_value());

    page.mouse.currentExitGameModePosition = Ruvane::Point{500, 300};
    view.mouseMoved({501, 300}, 2.0, {}, true);
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("mouse_move_absolute 501 300"));
    EXPECT_TRUE(page.mouse.currentExitGameModePosition.has_value());
}

TEST_F(ViewModelTest, KeptShortcutsStayLocalAndTheRestReachTheRemoteSide) {
    struct Case {
        const char* name;
        std::vector<LocalKeyEvent> events;
        std::vector<bool> swallowed;
        std::vector<std::string> sent;
    };
    using T = LocalKeyEvent::Type;
    const std::vector<Case> cases = {
        {"Cmd+Q stays local, no Command tap",
         {{T::flagsChanged, 55, kCmd, ""},
          {T::keyDown, 12, kCmd, "q"},
          {T::keyUp, 12, kCmd, "q"},
          {T::flagsChanged, 55, kNone, ""}},
         {true, false, false, true},
         {}},
        {"Cmd+Alt+H stays local", {{T::keyDown, 4, kCmd | MacModifierFlag::kOption, "h"}}, {false}, {}},
        {"Caps Lock on: Cmd+Q goes out",
         {{T::keyDown, 12, kCmd | MacModifierFlag::kCapsLock, "q"},
          {T::keyUp, 12, kCmd | MacModifierFlag::kCapsLock, "q"}},
         {true, true},
         {"kbd_press 12", "kbd_release 12"}},
        {"an ordinary key",
         {{T::keyDown, 0, kNone, "a"}, {T::keyUp, 0, kNone, "a"}},
         {true, true},
         {"kbd_press 0", "kbd_release 0"}},
        {"flags 0 and key 0 are passed on", {{T::flagsChanged, 0, 0, ""}}, {false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sender->clear();
        std::vector<bool> swallowed;
        for (const auto& event : c.events)
            swallowed.push_back(view.handleLocalKeyEvent(event, true));
        EXPECT_THAT(swallowed, ElementsAreArray(c.swallowed));
        EXPECT_THAT(summaries(sender->actions()), ElementsAreArray(c.sent));
    }
    // Not the key window: nothing is looked at.
    EXPECT_FALSE(view.handleLocalKeyEvent(key(T::keyDown, 0, kNone), false));
}

TEST_F(ViewModelTest, ViewShortcutsRunOnKeyDownOnly) {
    using T = LocalKeyEvent::Type;
    EXPECT_FALSE(view.handleLocalKeyEvent(key(T::keyDown, 11, kCmdCtrl), true));
    EXPECT_FALSE(view.handleLocalKeyEvent(key(T::keyUp, 11, kCmdCtrl), true));
    EXPECT_FALSE(view.handleLocalKeyEvent(key(T::keyDown, 45, kCmdCtrl), true));
    EXPECT_THAT(page.screenSwitches, ElementsAre(false, true));

    EXPECT_FALSE(view.handleLocalKeyEvent(key(T::keyDown, 3, kCmdCtrl), true));
    page.fullScreenAnimating = true;
    EXPECT_FALSE(view.handleLocalKeyEvent(key(T::keyDown, 3, kCmdCtrl), true));
    EXPECT_EQ(page.fullScreenToggles, 1);

    EXPECT_FALSE(view.handleLocalKeyEvent(key(T::keyDown, 5, kCmdCtrl), true));
    EXPECT_FALSE(view.handleLocalKeyEvent(key(T::keyDown, 5, kCmdCtrl), true));
    EXPECT_THAT(page.floatingBallChanges, ElementsAre(false, true));
    EXPECT_FALSE(KeyValueStorageManager::shared().hiddenFloatingBall.get().at("device-1"));
    EXPECT_THAT(sender->actions(), IsEmpty());
}

TEST_F(ViewModelTest, ControlOptionReturnTogglesGameModeOnTheLocalRoad) {
    using T = LocalKeyEvent::Type;
    const uint64_t flags = kNone | MacModifierFlag::kControl | MacModifierFlag::kOption;
    EXPECT_TRUE(view.handleLocalKeyEvent(key(T::keyDown, 36, flags, "\r"), true));
    EXPECT_EQ(page.mouse.gameModeType(), InGameModeType::inGameModeByUser);
    EXPECT_EQ(page.toasts.size(), 1u);
    EXPECT_TRUE(view.handleLocalKeyEvent(key(T::keyDown, 36, flags, "\r"), true));
    EXPECT_EQ(page.mouse.gameModeType(), InGameModeType::exitGameModeByUser);
    EXPECT_TRUE(page.mouse.needHandleUserUnlockGameMode);
    EXPECT_THAT(sender->actions(), IsEmpty());
}

TEST_F(ViewModelTest, OnTheTapRoadTheMonitorForwardsOnlyWhileNoTapExists) {
    using T = LocalKeyEvent::Type;
    auto tap = std::make_shared<FakeKeyboardTap>();
    tap->allowed = false;
    ControlEventManager::setKeyboardTap(tap);
    manager.setTriggerLocalCombineKey(false);

    view.handleLocalKeyEvent(key(T::keyDown, 0, kNone), true);
    view.handleLocalKeyEvent(key(T::keyUp, 0, kNone), true);
    EXPECT_THAT(summaries(sender->actions()), ElementsAre("kbd_press 0", "kbd_release 0"));
    // Each release retried the tap; now it is allowed and takes over.
    tap->allowed = true;
    view.handleLocalKeyEvent(key(T::keyUp, 1, kNone), true);
    ASSERT_NE(ControlEventManager::keyboardTap(), nullptr);
    sender->clear();
    view.handleLocalKeyEvent(key(T::keyDown, 2, kNone), true);
    view.handleLocalKeyEvent(key(T::flagsChanged, 56, kNone | MacModifierFlag::kShift), true);
    EXPECT_THAT(sender->actions(), IsEmpty());
    ControlEventManager::setKeyboardTap(nullptr);
}

} // namespace
