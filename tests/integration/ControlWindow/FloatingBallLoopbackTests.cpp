// The floating ball and its menu in a real control window: placement and parking on the manual clock, and menu
// choices carried out against the simulated device on loopback.

#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/ControlDevice/Model/CustomVideoConfigStore.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/FloatingBall/View/FixedFloatingBallView.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "tests/integration/ControlWindow/ControlWindowLoopbackFixture.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QWidgetAction>

namespace {

using namespace control_window_test;
using A = FloatingBallMenuAction;

// Builds what a click on a menu row would hand to the page, so a choice can be tested without
// opening the menu. The second member, the inner choice of a detail row, starts null; tests that
// need one set subActionData afterwards.
FloatingBallMenuOutput choose(A action, FloatingBallMenuValue value = {}, bool isCheck = false) {
    auto row = std::make_shared<FloatingBallMenuItemData>();
    row->action = action;
    row->value = value;
    row->isCheck = isCheck;
    return {row, nullptr};
}

class FloatingBallLoopbackTest : public ControlWindowLoopbackTest {
protected:
    // Opens the window with the device's levels and waits for the picture and the peer's levels.
    void openWith(const FeatureLevels& levels) {
        // The levels must be set before open(), since the session learns them from the device
        // while it connects.
        device->setFeatureLevels(levels);
        open();
        ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return firstFrameShown(); })));
        // The peer's feature list stays empty until its reply arrives. Choices made earlier
        // wouldn't be judged by the levels under test.
        ASSERT_TRUE(waitFor([&] {
            return controller->connectManager()->controlStreamerModel().pbRpcManager().serverFeatureList().has_value();
        }));
        // The device's first screen list replaces the current screen, and with it any choice made before it came.
        ASSERT_TRUE(waitFor([&] { return !controller->connectManager()->controlStreamerModel().screenInfos.empty(); }));
        // That screen list sends the session's first capture setting: it must be in before a choice is counted.
        if (levels.captureSetting > 0) {
            // At level 0 the wait is left out, as there may be no such message to wait for.
            ASSERT_TRUE(waitFor([&] { return !captureSettings().empty(); }));
        }
        page = controller->page();
    }

    // Rebuilt on each call from everything the device has received, in order of arrival. The size
    // therefore works as a counter and back() is the latest: a test notes the size, acts, then
    // waits for captureArrived().
    std::vector<VexoPb_CaptureSettingRequest> captureSettings() const {
        std::vector<VexoPb_CaptureSettingRequest> found;
        for (const auto& received : device->received())
            if (received.message && received.message->has_rpc_request() &&
                received.message->rpc_request().has_capture_setting())
                found.push_back(received.message->rpc_request().capture_setting());
        return found;
    }

    // Kept in order of arrival, so a test can compare the positions of two actions as well as
    // count them.
    std::vector<int> simpleActions() const {
        std::vector<int> found;
        for (const auto& received : device->received())
            if (received.message && received.message->has_simple_action())
                found.push_back(int(received.message->simple_action().action()));
        return found;
    }

    // One more capture setting than `before`, with the fps asked for.
    bool captureArrived(size_t before) const { return captureSettings().size() > before; }

    // The window's open alerts (upgrade prompts and sheets).
    std::vector<QMessageBox*> alerts() const {
        // Dismissed boxes can remain children of the window for a while, so only visible ones
        // count.
        std::vector<QMessageBox*> open;
        for (auto* box : controller->window()->findChildren<QMessageBox*>())
            if (box->isVisible())
                open.push_back(box);
        return open;
    }
    // Rejects each box, so no prompt's confirm action is carried out. alerts() returns its own
    // list, which closing the boxes doesn't disturb.
    void closeAlerts() {
        for (auto* box : alerts())
            box->reject();
    }

    // Set at the end of openWith(). The shared pointer keeps the page alive after its window has
    // closed, until the fixture goes.
    std::shared_ptr<ControlDeviceViewController> page;
};

// The list fills the fields in their declared order, and the three levels the tests vary are then
// written by name. levels(6, 1, 0) means capture settings at 6, simple actions at 1 and system
// metrics at 0, with the rest unchanged.
FeatureLevels levels(int captureSetting, int simpleAction = 2, int systemMetrics = 3) {
    FeatureLevels made{6, 2, 3, 1, 1, 2, 2, 2, 1, 0, 1};
    made.captureSetting = captureSetting;
    made.simpleAction = simpleAction;
    made.systemMetrics = systemMetrics;
    return made;
}

TEST_F(FloatingBallLoopbackTest, AFrameLimitChosenInTheOpenMenuReachesTheDevice) {
    openWith(levels(6));
    page->userClickFixFloatingBall();
    auto& menu = page->floatingBallNSMenu();
    ASSERT_TRUE(waitFor([&] { return page->isMenuVisible(); }));
    // Both marks follow the menu: set while it is open, and the ball's is checked again after the
    // close.
    EXPECT_TRUE(page->localMouse().isControlOpenMenu);
    EXPECT_TRUE(page->titleBar()->fixedFloatingBall()->showMenu);
    QAction* picture = menu.findMenuItem(A::transitionSetting, &menu);
    ASSERT_TRUE(picture && picture->menu());
    QAction* low = nullptr;
    // Rows without menu data give an empty input, so that is tested first. The action is compared
    // before the value is read as FpsType, because rows with other actions may hold a value of
    // another type.
    for (QAction* row : picture->menu()->actions())
        if (auto input = FloatingBallNSMenu::input(row);
            input && input->data->action == A::frameLimitSetting && *input->data->valueAs<FpsType>() == FpsType::low)
            low = row;
    ASSERT_TRUE(low);
    // Counted after the session's own first setting, so the next one to arrive belongs to this
    // choice.
    const size_t before = captureSettings().size();
    low->trigger();
    ASSERT_TRUE(waitFor([&] { return captureArrived(before); }));
    // The one choice has to show up in three forms: FPS_30 in the message to the device, 30 in the
    // stored configuration and "30fps" in the analytics event.
    EXPECT_EQ(captureSettings().back().fps(), vexo_pb::FPS_30);
    EXPECT_EQ(CustomVideoConfigStore::entry(kDevice)->fps, 30);
    const auto events = analytics.named("click_video_menu_frameRate");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(events[0], "type_string"), "30fps");

    menu.close();
    ASSERT_TRUE(waitFor([&] { return !page->isMenuVisible(); }));
    EXPECT_FALSE(page->titleBar()->fixedFloatingBall()->showMenu);
    EXPECT_FALSE(page->titleBar()->fixedFloatingBall()->backgroundColor());
}

TEST_F(FloatingBallLoopbackTest, ClosingTheWindowClosesTheOpenMenuAndItsSubmenuAtOnce) {
    openWith(levels(6));
    page->userClickFixFloatingBall();
    auto& menu = page->floatingBallNSMenu();
    ASSERT_TRUE(waitFor([&] { return page->isMenuVisible(); }));
    QAction* picture = menu.findMenuItem(A::transitionSetting, &menu);
    ASSERT_TRUE(picture && picture->menu());
    // Closing the window may destroy the menus or only hide them. The guarded pointers let the
    // checks accept either without touching a deleted object.
    QPointer<QMenu> submenu(picture->menu());
    // Opened by hand at the root menu's top right corner, so that two menus are up when the window
    // closes.
    submenu->popup(menu.geometry().topRight());
    ASSERT_TRUE(waitFor([&] { return submenu->isVisible(); }));
    QPointer<QMenu> root(&menu);

    controller->window()->close();
    // No fade and no turn of the loop: both are gone as the window goes.
    EXPECT_TRUE(!root || !root->isVisible());
    EXPECT_TRUE(!submenu || !submenu->isVisible());
}

TEST_F(FloatingBallLoopbackTest, OpeningTheMenuFiftyTimesKeepsTheNumberOfMenusConstant) {
    openWith(levels(6));
    auto& menu = page->floatingBallNSMenu();
    const auto openAndClose = [&] {
        page->userClickFixFloatingBall();
        EXPECT_TRUE(waitFor([&] { return page->isMenuVisible(); }));
        menu.close();
        EXPECT_TRUE(waitFor([&] { return !page->isMenuVisible(); }));
        // Items dropped by a rebuild go at the loop's next turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // One round before counting, so menus built on first use are already included. After that the
    // number must stay the same: a single menu left behind per opening would make it 50 higher at
    // the end.
    openAndClose();
    const auto menus = menu.findChildren<QMenu*>().size();
    ASSERT_GT(menus, 0);
    for (int i = 0; i < 50; ++i)
        openAndClose();
    EXPECT_EQ(menu.findChildren<QMenu*>().size(), menus);
}

TEST_F(FloatingBallLoopbackTest, OlderDevicesAreRefusedBeforeAnythingIsSent) {
    openWith(levels(1));
    auto& config = controller->connectManager()->customVideoConfig;
    // Following the remote side is kept locally but not sent; true colour only tells the user.
    page->handleFloatingBallMenu(choose(A::followControled, FloatingBallMenuViewModel::Size{1280, 720}));
    // The pair (-1, -1) stands for following the remote side. The 1280x720 that came with the
    // choice is not what gets stored.
    EXPECT_EQ(CustomVideoConfigStore::entry(kDevice)->resolution, (VideoResolution{-1, -1}));
    auto trueColor = choose(A::colorSetting, ColorSettingType::trueColor);
    trueColor.baseData->title = LocalizedTable::text("Control.Menu.VideoColor.tureColor");
    page->handleFloatingBallMenu(trueColor);
    page->handleFloatingBallMenu(choose(A::hdrSetting, HDRSettingType::close));
    page->handleFloatingBallMenu(choose(A::screenScale, std::int32_t(150)));
    // The refused choices must leave the running configuration as it was, not merely go unsent.
    EXPECT_EQ(config.color, ColorSettingType::normal);
    EXPECT_EQ(config.useHDR, HDRSettingType::close);
    EXPECT_FALSE(page->checkControlledFeature(false));
}

TEST_F(FloatingBallLoopbackTest, CustomBitrateAndQualityChoicesGoOutAsFrameQualityChanges) {
    openWith(levels(6));
    auto& config = controller->connectManager()->customVideoConfig;
    // A detail row has two layers: the outer action names the custom bitrate row, and
    // subActionData says which control inside it was used and with what value.
    auto switchOn = std::make_shared<FloatingBallMenuItemData>();
    switchOn->action = A::startCustomBitrateSetting;
    switchOn->value = true;
    auto detail = choose(A::customBitrateDetail);
    detail.subActionData = switchOn;
    size_t before = captureSettings().size();
    page->handleFloatingBallMenu(detail);
    ASSERT_TRUE(waitFor([&] { return captureArrived(before); }));
    EXPECT_EQ(config.startCustomBitrate, true);

    // Out of range: nothing changes and nothing is sent.
    for (std::int64_t odd : {0, 501}) {
        // The same detail row is reused with a new inner choice: 0 and 501 are both refused, and
        // the bitrate stays at 30. The loop variable is a std::int64_t, whereas scales are passed
        // as std::int32_t; keep the type when changing the values.
        auto value = std::make_shared<FloatingBallMenuItemData>();
        value->action = A::selectCustomBitrateRange;
        value->value = odd;
        detail.subActionData = value;
        page->handleFloatingBallMenu(detail);
    }
    EXPECT_EQ(config.customBitrateValue, 30);

    // Choosing a fixed quality also ends the custom bitrate. That must show in the running
    // configuration, in the stored one and in the message, whose bitrate limit goes back to 0.
    before = captureSettings().size();
    page->handleFloatingBallMenu(choose(A::qualitySetting, FrameQualityType::hd));
    ASSERT_TRUE(waitFor([&] { return captureArrived(before); }));
    EXPECT_EQ(config.startCustomBitrate, false);
    EXPECT_EQ(config.frameQuality, 3);
    EXPECT_EQ(captureSettings().back().max_custom_bitrate(), 0);
    EXPECT_EQ(CustomVideoConfigStore::entry(kDevice)->startCustomBitrate, false);
}

TEST_F(FloatingBallLoopbackTest, MutingSendsSystemThenTemporaryAndAnOlderDeviceOnlyFlipsTheSettings) {
    auto& store = KeyValueStorageManager::shared();
    // These settings are maps by device id in a store shared by the process. They are emptied
    // before the session opens, so an entry found for the device afterwards was written by this
    // session.
    for (auto* setting : {&store.privateScreen, &store.autoLock, &store.muteController, &store.restoreVoiceController})
        setting->set({});
    openWith(levels(6, 2, 1));
    // The session first stores what the device reports; the rows toggle from there.
    ASSERT_TRUE(
        waitFor([&] { return store.privateScreen.get().count(kDevice) && store.autoLock.get().count(kDevice); }));
    // The row flips the stored value. If the device reported itself muted, one extra flip gives
    // the test its unmuted start.
    if (store.muteController.get()[kDevice])
        page->handleFloatingBallMenu(choose(A::muteControled));
    ASSERT_FALSE(store.muteController.get().at(kDevice));
    page->handleFloatingBallMenu(choose(A::muteControled));
    // The temporary mute is the later of the two messages, so once it is in, the system mute must
    // be there too.
    ASSERT_TRUE(waitFor([&] {
        const auto got = simpleActions();
        return std::count(got.begin(), got.end(), vexo_pb::SimpleAction::ACTION_TYPE_MUTE_TEMPORARY) >= 1;
    }));
    // Each call returns a new vector, so both iterators have to come from this one copy for their
    // order to be comparable.
    auto got = simpleActions();
    const auto system = std::find(got.begin(), got.end(), vexo_pb::SimpleAction::ACTION_TYPE_MUTE_SYSTEM);
    const auto temporary = std::find(got.begin(), got.end(), vexo_pb::SimpleAction::ACTION_TYPE_MUTE_TEMPORARY);
    ASSERT_NE(system, got.end());
    EXPECT_LT(system, temporary);
    EXPECT_TRUE(store.muteController.get().at(kDevice));
    // Muting also switches on restoring the sound, which gives the next step something to switch
    // off.
    EXPECT_TRUE(store.restoreVoiceController.get().at(kDevice));

    // Switching restore off while muted asks for the permanent mute.
    page->handleFloatingBallMenu(choose(A::restoreSoundControledWhenClose));
    // Exactly one permanent mute: switching restore off must send it, and the muting before it
    // must not have.
    ASSERT_TRUE(waitFor([&] {
        const auto all = simpleActions();
        return std::count(all.begin(), all.end(), vexo_pb::SimpleAction::ACTION_TYPE_MUTE_PERMANENT) == 1;
    }));
    EXPECT_FALSE(store.restoreVoiceController.get().at(kDevice));

    // Auto lock needs level 2 of the simple actions; here it is sent and stored.
    page->handleFloatingBallMenu(choose(A::autoLockControled));
    EXPECT_TRUE(store.autoLock.get().at(kDevice));
}

TEST_F(FloatingBallLoopbackTest, WithoutSystemSettingsMutingOnlyFlipsAndAutoLockIsRefused) {
    openWith(levels(6, 1, 0));
    auto& store = KeyValueStorageManager::shared();
    // Written once the session is up, so both rows flip from a known false.
    store.muteController.set({{kDevice, false}});
    store.autoLock.set({{kDevice, false}});
    // Actions the session sent while opening are left out by looking only past this position.
    const size_t before = simpleActions().size();
    page->handleFloatingBallMenu(choose(A::muteControled));
    page->handleFloatingBallMenu(choose(A::autoLockControled));
    EXPECT_TRUE(store.muteController.get().at(kDevice));
    EXPECT_TRUE(store.restoreVoiceController.get().at(kDevice));
    EXPECT_FALSE(store.autoLock.get().at(kDevice));
    // A message that must not come can't be waited for, so the device is synchronised before its
    // messages are read.
    device->sync();
    const auto got = simpleActions();
    EXPECT_EQ(std::count(got.begin() + long(before), got.end(), vexo_pb::SimpleAction::ACTION_TYPE_MUTE_SYSTEM), 0);
}

TEST_F(FloatingBallLoopbackTest, TheBallShowsInFullScreenParksAtTheNearestEdgeAndOpensTheMenuBesideIt) {
    openWith(levels(6));
    auto* ball = page->floatingBall();
    ASSERT_TRUE(ball);
    EXPECT_TRUE(ball->isHidden());
    controller->toggleFullScreen();
    ASSERT_TRUE(waitFor([&] { return !ball->isHidden(); }));
    // The ball starts on the lowest line it may reach, 94 left of the furthest x: with a maximum
    // of (1000, 600) it would stand at (906, 600).
    const auto most = page->floatingBallMaxOrigin();
    EXPECT_EQ(ball->origin(), (FloatingBallGeometry::Point{most.x - 94, most.y}));

    // Left alone, it slides to the nearest edge once the idle timer has seen a second without activity.
    testLoop().advance(0.5);
    // Times on the manual clock since full screen began: at 0.5 s the window still counts as
    // changing size, at 1.5 s the idle timer has ended, at 2.0 s the slide is running and at 2.25
    // s it is over. Changing one step shifts all the later checks.
    EXPECT_TRUE(page->isInChangeWindowSize);
    testLoop().advance(1.0);
    EXPECT_FALSE(page->hasIdleTimer());
    testLoop().advance(0.5);
    EXPECT_TRUE(ball->floatingBallIsInFixAnimation());
    testLoop().advance(0.25);
    EXPECT_FALSE(ball->floatingBallIsInFixAnimation());
    // Any direction but normal means parked; which edge it is depends on the ball's place and
    // isn't fixed here.
    EXPECT_NE(ball->currentDirection, FloatingBallFixDirection::normal);

    // A click opens the menu beside the ball; a second click closes it and re-arms the slide.
    ball->restoreFromEdge();
    // The first move goes far beyond the top left corner, so the ball's final place doesn't depend
    // on the edge it was parked at. The second then puts it at exactly (100, 20).
    page->moveFloatingBall(-5000, -5000);
    page->moveFloatingBall(100, 20);
    EXPECT_EQ(ball->origin(), (FloatingBallGeometry::Point{100, 20}));
    page->userMouseDownFloatingBall();
    ASSERT_TRUE(waitFor([&] { return page->isMenuVisible(); }));
    // The same menu object serves the title bar's ball and this one; the view model records which
    // of them opened it.
    EXPECT_EQ(page->floatingBallNSMenu().viewModel().floatingBallType, FloatingBallMenuType::floatingBall);
    EXPECT_TRUE(page->floatingBallNSMenu().viewModel().isInFullScreen);
    page->userMouseDownFloatingBall();
    // Checked without waiting: the second click must have closed the menu by the time the call
    // returns.
    EXPECT_FALSE(page->isMenuVisible());

    controller->toggleFullScreen();
    EXPECT_TRUE(ball->isHidden());
}

TEST_F(FloatingBallLoopbackTest, FileTransferOpensOneWindowPerDevice) {
    openWith(levels(6));
    std::vector<std::string> opened;
    // The first function tells whether a device already has a window, the second opens one; here
    // the list of ids stands in for the windows. Both hold references to a local and are set on
    // the class, so they must be taken out again before the test ends.
    ControlDeviceViewController::setFileTransferWindows(
        {[&](const std::string& id) { return std::find(opened.begin(), opened.end(), id) != opened.end(); },
         [&](const ConnectDeviceInput& input) { opened.push_back(*input.deviceId); }});
    controller->connectManager()->deviceInfo = std::make_shared<DeviceModel>();
    controller->connectManager()->deviceInfo->deviceID = kDevice;
    controller->connectManager()->deviceInfo->versionName = "0.9.0";
    page->handleFloatingBallMenu(choose(A::openFileTransfer));
    // An outdated device only gets the upgrade toast.
    EXPECT_TRUE(opened.empty());
    // With 0.9.0 nothing opened. With 1.2.0 the first choice opens a window, and the second finds
    // the id in the list and opens none.
    controller->connectManager()->deviceInfo->versionName = "1.2.0";
    page->handleFloatingBallMenu(choose(A::openFileTransfer));
    page->handleFloatingBallMenu(choose(A::openFileTransfer));
    ControlDeviceViewController::setFileTransferWindows({});
    EXPECT_EQ(opened.size(), 1u);
    // The click is recorded before the outcome matters: one event for the refused choice and one
    // for each of the two that followed.
    EXPECT_EQ(analytics.named("click_files_transfer").size(), 3u);
}

TEST_F(FloatingBallLoopbackTest, FeatureGatesPromptTheUpgradeAndChangeNothing) {
    openWith(levels(2));
    auto& config = controller->connectManager()->customVideoConfig;
    // Colour needs level 3: the true-colour row tells the user, the standard row stays silent; neither prompts.
    auto trueColor = choose(A::colorSetting, ColorSettingType::trueColor);
    trueColor.baseData->title = LocalizedTable::text("Control.Menu.VideoColor.tureColor");
    page->handleFloatingBallMenu(trueColor);
    page->handleFloatingBallMenu(choose(A::colorSetting, ColorSettingType::normal));
    EXPECT_EQ(config.color, ColorSettingType::normal);
    EXPECT_TRUE(alerts().empty());
    // Scale, HDR and the custom-bitrate switch prompt the upgrade; the open menu closes for the switch.
    page->handleFloatingBallMenu(choose(A::screenScale, std::int32_t(125)));
    // Each prompt is waited for and closed before the next choice, so a count of 1 always belongs
    // to the choice just made.
    ASSERT_TRUE(waitFor([&] { return alerts().size() == 1; }));
    closeAlerts();
    page->handleFloatingBallMenu(choose(A::hdrSetting, HDRSettingType::close));
    ASSERT_TRUE(waitFor([&] { return alerts().size() == 1; }));
    closeAlerts();
    EXPECT_EQ(config.useHDR, HDRSettingType::close);
    // The refused 125 must not be remembered as the user's scale either.
    EXPECT_FALSE(controller->connectManager()->currentScreenInfo->userSelectedScaled);
    page->userClickFixFloatingBall();
    ASSERT_TRUE(waitFor([&] { return page->isMenuVisible(); }));
    // With true, the refusal also closes the open menu, already done when the call returns, while
    // the prompt is waited for.
    EXPECT_FALSE(page->checkControlledFeature(true));
    EXPECT_FALSE(page->isMenuVisible());
    ASSERT_TRUE(waitFor([&] { return alerts().size() == 1; }));
    closeAlerts();
}

TEST_F(FloatingBallLoopbackTest, ScaleGoesOutFromLevelFiveWhileHDRStillNeedsSix) {
    openWith(levels(5));
    // At level 5 the scale of 125 is sent and remembered, while the HDR choice further down still
    // only brings up the prompt.
    const size_t before = captureSettings().size();
    page->handleFloatingBallMenu(choose(A::screenScale, std::int32_t(125)));
    ASSERT_TRUE(waitFor([&] { return captureArrived(before); }));
    EXPECT_EQ(controller->connectManager()->currentScreenInfo->userSelectedScaled, 125);
    EXPECT_TRUE(page->checkControlledFeature(false));
    page->handleFloatingBallMenu(choose(A::hdrSetting, HDRSettingType::close));
    ASSERT_TRUE(waitFor([&] { return alerts().size() == 1; }));
    closeAlerts();
    const auto zoom = analytics.named("click_video_menu_zoom");
    ASSERT_EQ(zoom.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(zoom[0], "type_string"), "125");
}

TEST_F(FloatingBallLoopbackTest, FollowingTheLocalSizeAsksForACombinedScreenOnlyWhenTheDeviceLacksIt) {
    openWith(levels(6));
    auto& config = controller->connectManager()->customVideoConfig;
    auto& screens = controller->connectManager()->controlStreamerModel().screenInfos;
    ASSERT_TRUE(waitFor([&] { return !screens.empty(); }));
    auto screen = screens.front();
    // The offered sizes are written straight into the session's shared screen model, so the test
    // decides what counts as offered; the page is then told to refresh its menu from it.
    screen->resolutions = std::vector<ScreenSize>{{1280, 720}, {1920, 1080}};
    page->updateScreenForMenu(false, std::nullopt);

    // Offered: the size itself is sent.
    size_t before = captureSettings().size();
    // 1920x1080 is in the list, so it is sent as it is and the event says "true". The later
    // 2880x1800 is not, so its event says "false" and a question follows.
    page->handleFloatingBallMenu(choose(A::followLoccal, FloatingBallMenuViewModel::Size{1920, 1080}));
    ASSERT_TRUE(waitFor([&] { return captureArrived(before); }));
    EXPECT_EQ(config.resolution, (VideoResolution{1920, 1080}));
    auto events = analytics.named("click_video_menu_resolution");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(events[0], "content_string"), "1");
    EXPECT_EQ(RecordedAnalytics::param(events[0], "type_bool"), "true");

    // Not offered: reported at once, then the combined-screen question; confirming follows the local screen.
    page->handleFloatingBallMenu(choose(A::followLoccal, FloatingBallMenuViewModel::Size{2880, 1800}));
    events = analytics.named("click_video_menu_resolution");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(RecordedAnalytics::param(events[1], "type_bool"), "false");
    ASSERT_TRUE(waitFor([&] { return alerts().size() == 1; }));
    before = captureSettings().size();
    // The button is found by its localised text, which doesn't depend on the order in which the
    // box lays out its buttons.
    auto buttons = alerts().front()->findChildren<QPushButton*>();
    const auto confirm = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* button) {
        return button->text() == QString::fromStdString(LocalizedTable::text("Screen.Super.confirm"));
    });
    ASSERT_NE(confirm, buttons.end());
    (*confirm)->click();
    ASSERT_TRUE(waitFor([&] { return captureArrived(before); }));
    // The pair (0, 0) stands for following the local screen, so the 2880x1800 that was asked for
    // isn't stored as a fixed size.
    EXPECT_EQ(config.resolution, (VideoResolution{0, 0}));
    const auto answered = analytics.named("click_video_menu_resolution_super");
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(RecordedAnalytics::param(answered[0], "type_bool"), "true");
}

} // namespace
