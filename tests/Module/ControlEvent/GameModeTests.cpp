/*
 * Switches the manager's game mode on and off against a fake raw pointer, a fake cursor control
 * and a fake page, then checks what each was left holding. The fakes and the analytics reporter go
 * in through static setters, so they outlive a single manager and TearDown has to take them out
 * again. A switch shows up in several places: mode and configuration on the page, hidden and
 * detached on the cursor, listening on the raw pointer, and an entry in the reports.
 */
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlEvent/ControlEventManager.h"
#include "Module/ControlEvent/IOKitForPoint/IOKitForPointManager.h"
#include "Platform/fake/FakeCursorControl.h"
#include "Platform/fake/FakeRawPointer.h"
#include "Resources/LocalizedTable.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/Common/Storage/StorageTestFixture.h"
#include "tests/Module/ControlEvent/ControlEventTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

class GameModeTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        IOKitForPointManager::setRawPointer(rawPointer);
        ControlEventManager::setCursorControl(cursor);
        // The lambda holds this and writes to the fixture's reports, so TearDown must clear it
        // before the fixture is destroyed.
        ControlEventManager::setAnalyticsReporter([this](std::string_view id, std::string_view state) {
            reports.push_back(std::string(id) + "=" + std::string(state));
        });
        manager.setEventTransform([](std::string_view text) { return std::string(text); });
        manager.setConnectionHandle(5);
        manager.setContainerViewController(&page);
    }
    void TearDown() override {
        IOKitForPointManager::setRawPointer(nullptr);
        ControlEventManager::setCursorControl(nullptr);
        ControlEventManager::setAnalyticsReporter(nullptr);
        StorageTest::TearDown();
    }

    std::shared_ptr<FakeRawPointer> rawPointer = std::make_shared<FakeRawPointer>();
    std::shared_ptr<FakeCursorControl> cursor = std::make_shared<FakeCursorControl>();
    std::vector<std::string> reports;
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    // Declared before the manager and so destroyed after it: the manager was handed this page's
    // address.
    FakePage page;
    ControlEventManager manager{sender};
};

TEST_F(GameModeTest, TheShortcutTurnsGameModeOnWithAToastAndOffWithoutOne) {
    manager.toggleGameModeByShortcut("shortcut");
    EXPECT_TRUE(page.config.willCursorCapture);
    EXPECT_EQ(page.mouse.gameModeType(), InGameModeType::inGameModeByUser);
    ASSERT_EQ(page.toasts.size(), 1u);
    EXPECT_EQ(page.toasts[0].text, LocalizedTable::text("Control.Menu.onGameMode.toast"));
    EXPECT_EQ(page.toasts[0].seconds, 2);
    EXPECT_EQ(page.toasts[0].offset, 80);
    EXPECT_EQ(page.configUpdates, 1);
    EXPECT_TRUE(rawPointer->isListening());
    EXPECT_TRUE(cursor->hidden);
    EXPECT_TRUE(cursor->detached);
    EXPECT_TRUE(KeyValueStorageManager::shared().customVideoConfig.get().at("device-1").willCursorCapture);

    // The same call now goes the other way because the mode is on. Leaving adds no toast, so that
    // count stays at 1 while the configuration updates go from 1 to 2.
    manager.toggleGameModeByShortcut("shortcut");
    EXPECT_FALSE(page.config.willCursorCapture);
    EXPECT_EQ(page.mouse.gameModeType(), InGameModeType::exitGameModeByUser);
    EXPECT_EQ(page.toasts.size(), 1u);
    EXPECT_EQ(page.configUpdates, 2);
    EXPECT_TRUE(page.mouse.needHandleUserUnlockGameMode);
    EXPECT_EQ(page.systemCursorUses, 1);
    EXPECT_FALSE(rawPointer->isListening());
    EXPECT_FALSE(cursor->hidden);
    EXPECT_FALSE(cursor->detached);
    EXPECT_THAT(reports, ElementsAre("click_video_menu_game_mouse=open", "click_video_menu_game_mouse=close"));
}

TEST_F(GameModeTest, ARepeatedRequestOnlyLogsTheRepeat) {
    LogCapture logs;
    manager.enterGameMode(false, true, true);
    // The mode is already on, so this call adds no second toast, configuration update or report,
    // just the log line.
    manager.enterGameMode(false, true, true);
    EXPECT_EQ(page.toasts.size(), 1u);
    EXPECT_EQ(page.configUpdates, 1);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(logs.matching("控制页-鼠标-LocalMouse-进入游戏模式-重复了").size(), 1u);

    manager.exitGameMode(true, false, false, std::nullopt);
    manager.exitGameMode(true, false, false, std::nullopt);
    EXPECT_EQ(page.mouse.gameModeType(), InGameModeType::exitGameModeByAuto);
    // One report for the entry and one for the first exit; the repeated exit adds none.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(logs.matching("控制页-鼠标-LocalMouse-退出游戏模式-重复了").size(), 1u);
}

TEST_F(GameModeTest, LeavingPlacesThePointerOverTheRemoteCursor) {
    // A 1000 x 600 picture with 100 device pixels of border on the left, at scale 2, in a window whose frame starts
    // at (10, 200) on a screen 1080 high.
    page.geometry = ExitGameModeGeometry{{10, 200, 1000, 640}, 1080, {1000, 600}, 100, 0, 2};
    manager.enterGameMode(true, false, false);
    // Half of 1000 and half of 600 give (500, 300), the position the page stores.
    manager.exitGameMode(true, false, false, Ruvane::Point{0.5, 0.5});
    ASSERT_TRUE(page.mouse.currentExitGameModePosition.has_value());
    EXPECT_EQ(*page.mouse.currentExitGameModePosition, (Ruvane::Point{500, 300}));
    ASSERT_EQ(cursor->posted.size(), 1u);
    EXPECT_EQ(cursor->posted[0].x, 510);
    // The frame is measured up from the bottom of the screen, the posted point down from the top.
    // The picture's top edge is 200 + 600 = 800 up, so 1080 - 800 = 280 down, and 300 further
    // gives 580.
    EXPECT_EQ(cursor->posted[0].y, 1080 - 800 + 300);

    // No point, or (0, 0), leaves the pointer and the stored position alone.
    for (auto point : {std::optional<Ruvane::Point>(), std::optional<Ruvane::Point>(Ruvane::Point{0, 0})}) {
        // Enter again on each pass, or the exit would be a repeat and prove nothing about the
        // point.
        manager.enterGameMode(true, false, false);
        manager.exitGameMode(true, false, false, point);
    }
    EXPECT_EQ(cursor->posted.size(), 1u);
    EXPECT_EQ(*page.mouse.currentExitGameModePosition, (Ruvane::Point{500, 300}));
}

TEST_F(GameModeTest, RestoresWaitForThePointerAndFollowTheRemoteCursor) {
    page.mouse.needHandleControlWindowDidResignKey = true;
    page.mouse.isHideCursor = true;
    page.pointerOver = false;
    // The pointer is outside the page, so the request stays pending for a later call to serve.
    manager.handleDidResignKey();
    EXPECT_TRUE(page.mouse.needHandleControlWindowDidResignKey);
    EXPECT_FALSE(page.config.willCursorCapture);

    page.pointerOver = true;
    page.mouse.currentCursorData = LocalMouseData{false, CursorType::hand};
    manager.handleDidResignKey();
    EXPECT_FALSE(page.mouse.needHandleControlWindowDidResignKey);
    // Automatic, without toast or configuration update.
    EXPECT_EQ(page.mouse.gameModeType(), InGameModeType::inGameModeByAuto);
    EXPECT_TRUE(page.toasts.empty());
    EXPECT_EQ(page.configUpdates, 0);
    ASSERT_EQ(page.inputViewCursors.size(), 1u);
    EXPECT_EQ(page.inputViewCursors[0].systemCursor, CursorType::hand);

    // With the menu open nothing is restored.
    page.mouse.needHandleFloatingBallAction = true;
    page.mouse.isControlOpenMenu = true;
    // With the remote cursor visible the restore leaves game mode; the hidden cursor above made it
    // enter.
    page.mouse.isHideCursor = false;
    manager.handleFloatingBallAction();
    EXPECT_TRUE(page.mouse.needHandleFloatingBallAction);
    page.mouse.isControlOpenMenu = false;
    manager.handleFloatingBallAction();
    EXPECT_EQ(page.mouse.gameModeType(), InGameModeType::exitGameModeByAuto);
}

TEST_F(GameModeTest, RawDeltasFlowOnlyWhileGameModeIsOn) {
    std::vector<std::pair<int64_t, int64_t>> deltas;
    // The handler sits on the shared manager and captures the local deltas by reference, so it has
    // to be cleared before the test returns.
    IOKitForPointManager::shared().setMouseEventHandler([&](int64_t dx, int64_t dy) { deltas.emplace_back(dx, dy); });
    rawPointer->move(5, -3);
    EXPECT_TRUE(deltas.empty());
    manager.enterGameMode(false, false, false);
    rawPointer->move(5, -3);
    manager.exitGameMode(false, false, false, std::nullopt);
    rawPointer->move(1, 1);
    // One movement of (5, -3) arrives as two calls, one per axis, x first. The moves before
    // entering and after leaving add nothing.
    EXPECT_THAT(deltas, ElementsAre(std::pair<int64_t, int64_t>{5, 0}, std::pair<int64_t, int64_t>{0, -3}));
    IOKitForPointManager::shared().stopObserver();
    EXPECT_TRUE(rawPointer->isClosed());
    IOKitForPointManager::shared().setMouseEventHandler(nullptr);
}

} // namespace
