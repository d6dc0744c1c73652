// The in-session menu built from its lists, the custom rows and the two balls, drawn offscreen.

#include "Common/UI/KitAccessibility.h"
#include "Module/FloatingBall/CustomBitrateScale.h"
#include "Module/FloatingBall/View/FixedFloatingBallView.h"
#include "Module/FloatingBall/View/FloatingBallCustomBitrateCell.h"
#include "Module/FloatingBall/View/FloatingBallDescriptionRow.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Module/FloatingBall/View/FloatingBallView.h"
#include "Module/FloatingBall/View/FloatingBallVoiceCell.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakeAudioOutput.h"
#include "Resources/LocalizedTable.h"
#include "tests/Module/FloatingBall/FloatingBallSettingsFixture.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QWidgetAction>
#include <gmock/gmock.h>

namespace {

using A = FloatingBallMenuAction;

constexpr char kDevice[] = "dev-1";

// Stands in for the session behind the menu. It keeps what the rows report and the argument of
// each feature check; clearing supported makes it answer like a peer that lacks the feature.
class RecordingDelegate final : public FloatingBallMenuActionProtocol {
public:
    void handleFloatingBallMenu(const FloatingBallMenuOutput& item) override { outputs.push_back(item); }
    bool checkControlledFeature(bool showUpgrade) override {
        checks.push_back(showUpgrade);
        return supported;
    }
    std::vector<FloatingBallMenuOutput> outputs;
    std::vector<bool> checks;
    bool supported = true;
};

class FloatingBallMenuTest : public FloatingBallSettingsTest {
protected:
    // The menu is created after the base class has installed the empty preferences, so the lists
    // it builds start from the defaults.
    void SetUp() override {
        FloatingBallSettingsTest::SetUp();
        menu = std::make_unique<FloatingBallNSMenu>();
        menu->callBackDelegate = delegate;
        // Takes the place of the window: commands that go there and not to the delegate end up in
        // this list.
        menu->sendClickAction = [this](const std::string& command) { commands.push_back(command); };
        auto& model = menu->viewModel();
        model.deviceIdentify = kDevice;
        model.connectType = ControllerConnectRoomType::control;
        model.canUseBiometrics = [] { return false; };
    }

    // Searches the submenus as well and gives the first match. Where several rows share an action,
    // such as the four quality rows, this is the topmost one.
    QAction* item(A action) const { return menu->findMenuItem(action, menu.get()); }
    // Reads the action back from the data attached to each item. Gaps carry data too, so they show
    // up in the result like other rows.
    std::vector<A> actionsIn(const QMenu* in) const {
        std::vector<A> actions;
        for (QAction* child : in->actions())
            actions.push_back(FloatingBallNSMenu::input(child)->data->action);
        return actions;
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::unique_ptr<FloatingBallNSMenu> menu;
    std::vector<std::string> commands;
};

// The full-screen row shows no title, only its chord; a screen reader hears its function, and the other one once
// the window is in full screen.
TEST_F(FloatingBallMenuTest, TheFullScreenRowIsNamedByItsFunction) {
    // Has to come before the first query, because Qt picks the accessible interface through the
    // factories installed by then.
    KitAccessibility::install();
    for (const bool inFullScreen : {false, true}) {
        SCOPED_TRACE(inFullScreen);
        menu->viewModel().isInFullScreen = inFullScreen;
        // The state is applied by a rebuild, so the row is looked up again after it and not kept
        // from the previous round.
        menu->refreshMenu();
        QAction* row = item(A::screenAction);
        ASSERT_TRUE(row);
        // The text begins with the tab that separates title from shortcut, so the title part is
        // empty. That is why the spoken name has to come from somewhere else.
        EXPECT_EQ(row->text(), "\tSuper+Ctrl+F");
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(menu.get());
        ASSERT_TRUE(spoken);
        QAccessibleInterface* heard = nullptr;
        // Finds the child by its object and not by its name, since the name is what is being
        // tested.
        for (int i = 0; i < spoken->childCount(); ++i)
            if (spoken->child(i) && spoken->child(i)->object() == row)
                heard = spoken->child(i);
        ASSERT_TRUE(heard) << "the row is not among the menu's children";
        EXPECT_EQ(heard->text(QAccessible::Name).toStdString(),
                  LocalizedTable::text(inFullScreen ? "Control.Menu.exitFullScreen" : "Control.Menu.fullScreen"));
        EXPECT_EQ(heard->role(), QAccessible::MenuItem);
    }
}

TEST_F(FloatingBallMenuTest, ARebuildGivesEveryGroupItsSubmenu) {
    // The display row's resolution list needs a local screen; the end of this test shows what
    // happens without one.
    menu->viewModel().resolutionScreen = ConnectResolution::Screen{{{1440, 900}, 0, 24, true}, 2, 60};
    menu->refreshMenu();
    EXPECT_THAT(actionsIn(menu.get()),
                testing::ElementsAre(A::displaySetting, A::gap, A::transitionSetting, A::zoomSetting, A::soundSetting,
                                     A::safeSetting, A::deviceSetting, A::moreSetting, A::gap, A::screenAction));
    EXPECT_GE(menu->minimumWidth(), FloatingBallNSMenu::kMinimumWidth);
    // The other-resolution row inside the display submenu has its own, the keyboard row has the shortcut row.
    QAction* other = item(A::otherResolution);
    // Stops here if the row or its submenu is absent, before a null pointer is followed below.
    ASSERT_TRUE(other && other->menu());
    QAction* keyboard = item(A::keyboard);
    ASSERT_TRUE(keyboard && keyboard->menu());
    EXPECT_THAT(actionsIn(keyboard->menu()), testing::ElementsAre(A::useMacShortCut));
    QAction* bitrate = item(A::customBitrateSetting);
    ASSERT_TRUE(bitrate && bitrate->menu());
    // The row is a widget action whose default widget is the cell. The static cast is unchecked
    // and relies on this submenu holding nothing else first; the dynamic cast then verifies the
    // cell's type.
    auto* cell = dynamic_cast<FloatingBallCustomBitrateCell*>(
        static_cast<QWidgetAction*>(bitrate->menu()->actions().front())->defaultWidget());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->size(), QSize(282, 60));
    // Nothing is saved for the device, so the default of 30 is shown against the maximum of 500.
    EXPECT_EQ(cell->nowValueText(), "30/500Mbps");
    // Takes the part after the tab, which is the shortcut without the title.
    EXPECT_EQ(item(A::hideFloatingBallInFullScreen)->text().section('\t', 1), "Super+Ctrl+G");
    // No title, only the shortcut.
    EXPECT_EQ(item(A::screenAction)->text(), "\tSuper+Ctrl+F") << "the chord that reaches this program";
    EXPECT_EQ(actionsIn(item(A::soundSetting)->menu()), std::vector<A>{A::soundSlieder});

    // Without a local screen the display row's list is none: it keeps an empty submenu.
    menu->viewModel().resolutionScreen.reset();
    menu->refreshMenu();
    ASSERT_TRUE(item(A::displaySetting)->menu());
    EXPECT_TRUE(item(A::displaySetting)->menu()->actions().isEmpty());
}

TEST_F(FloatingBallMenuTest, OpeningTheMenuFiftyTimesKeepsItsMenusAndItemsConstant) {
    menu->viewModel().resolutionScreen = ConnectResolution::Screen{{{1440, 900}, 0, 24, true}, 2, 60};
    // One full round as a user causes it: rebuild, show, close. Objects released with deleteLater
    // would still be counted as children until their deletion event is delivered, and no event
    // loop runs here, so the events are sent by hand.
    const auto open = [&] {
        menu->refreshMenu();
        menu->popup(QPoint(0, 0));
        menu->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The first round is left out of the comparison, so whatever is created once on first showing
    // belongs to the baseline.
    open();
    const auto menus = menu->findChildren<QMenu*>().size();
    const auto items = menu->findChildren<QAction*>().size();
    const auto views = menu->findChildren<QWidget*>().size();
    // Without submenus the comparisons below would pass by comparing zero with zero.
    ASSERT_GT(menus, 0);
    for (int i = 0; i < 50; ++i)
        open();
    EXPECT_EQ(menu->findChildren<QMenu*>().size(), menus);
    EXPECT_EQ(menu->findChildren<QAction*>().size(), items);
    EXPECT_EQ(menu->findChildren<QWidget*>().size(), views);
    // The nested lists belong to the submenu that shows their row.
    const std::pair<A, A> nested[] = {{A::otherResolution, A::displaySetting},
                                      {A::keyboard, A::deviceSetting},
                                      {A::customBitrateSetting, A::transitionSetting}};
    for (const auto& [inner, outer] : nested) {
        QAction* row = item(inner);
        ASSERT_TRUE(row && row->menu()) << int(inner);
        EXPECT_EQ(row->menu()->parent(), item(outer)->menu()) << int(inner);
    }
}

TEST_F(FloatingBallMenuTest, PlainRowsReportToTheDelegateAndTheFullScreenRowToTheWindow) {
    // Set before the refresh, because the command is read into the row when the lists are built.
    menu->viewModel().isInFullScreenSel = "toggleFullScreen:";
    menu->refreshMenu();
    const auto frames = item(A::transitionSetting)->menu()->actions();
    QAction* low = nullptr;
    // The four frame-rate rows share one action and differ in their value alone, so item() would
    // return the first; the value picks out the low one. The action is compared first because
    // other rows may carry another type of value.
    for (QAction* child : frames)
        if (auto carried = FloatingBallNSMenu::input(child);
            carried->data->action == A::frameLimitSetting && *carried->data->valueAs<FpsType>() == FpsType::low)
            low = child;
    ASSERT_TRUE(low);
    low->trigger();
    ASSERT_EQ(delegate->outputs.size(), 1u);
    EXPECT_EQ(delegate->outputs[0].baseData->action, A::frameLimitSetting);
    // A plain row is complete in itself; a sub-action is present only for choices made inside a
    // custom cell.
    EXPECT_FALSE(delegate->outputs[0].subActionData);

    item(A::screenAction)->trigger();
    EXPECT_THAT(commands, testing::ElementsAre("toggleFullScreen:"));
    // A group row and a hint report nothing; nor does anything once the delegate is gone.
    item(A::transitionSetting)->trigger();
    // Calls the handler directly as well, so the check does not depend on whether Qt emits a
    // trigger for a row with a submenu.
    menu->handleMenuItem(item(A::transitionSetting), nullptr);
    EXPECT_EQ(delegate->outputs.size(), 1u);
    // Drops the fixture's reference to the delegate, so nothing can be recorded any more; the last
    // trigger only has to return without touching the destroyed object.
    delegate.reset();
    low->trigger();
}

TEST_F(FloatingBallMenuTest, ARefreshInPlaceKeepsTheItemsAndMovesTheMarks) {
    menu->refreshMenu();
    // The first quality row is the automatic one. The pointer is kept to find out later whether
    // the item itself survived.
    QAction* auto_ = item(A::qualitySetting);
    QAction* customRow = item(A::customBitrateSetting);
    ASSERT_TRUE(auto_ && customRow);
    EXPECT_TRUE(auto_->isChecked());
    QAction* unlock = item(A::autoUnLockControled);
    ASSERT_TRUE(dynamic_cast<FloatingBallDescriptionRow*>(static_cast<QWidgetAction*>(unlock)->defaultWidget()));

    // Saving goes past the menu, so the items still show the old state until the refresh below
    // reads the store again.
    CustomVideoConfig config;
    config.startCustomBitrate = true;
    config.customBitrateValue = 120;
    CustomVideoConfigStore::store(kDevice, config);
    menu->viewModel().qualitySettingAutoTitle = "Auto (HD)";
    // With false the existing items are updated instead of being rebuilt. The root and the two
    // detail groups are refreshed separately, so the three calls together cover the menu.
    menu->refreshRootMenu(false);
    menu->refreshDetailMenus(FloatingBallNSMenu::DetailGroup::detail, false);
    menu->refreshDetailMenus(FloatingBallNSMenu::DetailGroup::versionDetail, false);
    // The same pointer shows that the item was kept. In an open menu a replaced item would lose
    // its highlight and its submenu.
    EXPECT_EQ(item(A::qualitySetting), auto_);
    EXPECT_FALSE(auto_->isChecked());
    EXPECT_EQ(auto_->text(), "Auto (HD)");
    EXPECT_TRUE(customRow->isChecked());
    auto* cell = dynamic_cast<FloatingBallCustomBitrateCell*>(
        static_cast<QWidgetAction*>(customRow->menu()->actions().front())->defaultWidget());
    ASSERT_TRUE(cell);
    // The cell within the nested submenu has to follow too, not just the row that opens it.
    EXPECT_TRUE(cell->isCheckIconVisible());
    EXPECT_EQ(cell->nowValueText(), "120/500Mbps");
}

TEST_F(FloatingBallMenuTest, TheBitrateRowsChoicesArriveAsSubActionsOfItsItem) {
    menu->refreshMenu();
    QAction* row = item(A::customBitrateDetail);
    ASSERT_TRUE(row);
    auto* cell = dynamic_cast<FloatingBallCustomBitrateCell*>(static_cast<QWidgetAction*>(row)->defaultWidget());
    // Shown on its own so that it is laid out and the position of the switch line, taken next, is
    // a real one.
    cell->show();
    // A click on the switch line switches on, once.
    const QPoint line = cell->hoverView()->geometry().center();
    // The second press finds the switch already on, so there must still be just one output and one
    // feature check.
    for (int i = 0; i < 2; ++i) {
        QMouseEvent press(QEvent::MouseButtonPress, line, cell->mapToGlobal(line), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(cell, &press);
    }
    // Moves the test loop's clock on by 0.3 seconds before counting, so an output that comes after
    // a delay is included.
    testLoop().advance(0.3);
    ASSERT_EQ(delegate->outputs.size(), 1u);
    // The output names the row it came from and carries the choice separately, so the receiver
    // needs both parts to know what was changed.
    EXPECT_EQ(delegate->outputs[0].baseData->action, A::customBitrateDetail);
    EXPECT_EQ(delegate->outputs[0].subActionData->action, A::startCustomBitrateSetting);
    EXPECT_EQ(*delegate->outputs[0].subActionData->valueAs<bool>(), true);
    EXPECT_THAT(delegate->checks, testing::ElementsAre(true));

    // 200 sits at 0.92 on the track and converts back to exactly 200, so the reported value can be
    // compared without a tolerance.
    cell->sliderEndTracking(CustomBitrateScale::convertBitrateToProgress(200));
    ASSERT_EQ(delegate->outputs.size(), 2u);
    EXPECT_EQ(delegate->outputs[1].subActionData->action, A::selectCustomBitrateRange);
    EXPECT_EQ(*delegate->outputs[1].subActionData->valueAs<std::int64_t>(), 200);
    // An older peer: the slider does not track at all.
    delegate->supported = false;
    EXPECT_FALSE(cell->sliderCanTrack());
}

TEST(FloatingBallCustomBitrateCellTest, DraggingSwitchesOnOnlyAwayFromTheFilledValue) {
    FloatingBallCustomBitrateCell cell;
    std::vector<FloatingBallMenuItem> switches, values;
    cell.checkVersion = [](bool) { return true; };
    cell.switchCustomBitrateChange = [&](FloatingBallMenuItem item) { switches.push_back(item); };
    cell.customBitrateChange = [&](FloatingBallMenuItem item) { values.push_back(item); };
    // Fills in 45 with the switch off. The next call puts the slider at that same value, which is
    // no change by the user and must not switch anything on.
    cell.update(std::string(kDevice), 45, false);
    cell.sliderValueChanged(CustomBitrateScale::convertBitrateToProgress(45));
    EXPECT_TRUE(switches.empty());
    // 60 differs from the filled value and switches on. The move to 80 belongs to the same drag
    // and must not do so again, though the text keeps following.
    cell.sliderValueChanged(CustomBitrateScale::convertBitrateToProgress(60));
    cell.sliderValueChanged(CustomBitrateScale::convertBitrateToProgress(80));
    EXPECT_EQ(switches.size(), 1u);
    EXPECT_EQ(cell.nowValueText(), "80/500Mbps");
    // The bitrate is reported when tracking ends; a value sent during the drag would make this
    // count larger than one.
    cell.sliderEndTracking(CustomBitrateScale::convertBitrateToProgress(80));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(*values[0]->valueAs<std::int64_t>(), 80);
    // Out of range: the position of 30, the text as given.
    for (std::int64_t odd : {0, 501}) {
        cell.update(std::nullopt, odd, std::nullopt);
        EXPECT_EQ(cell.slider()->value(), int(0.44 * FloatingBallCustomBitrateCell::kSliderSteps));
        EXPECT_EQ(cell.nowValueText(), QString::number(odd) + "/500Mbps");
        EXPECT_FALSE(cell.isCheckIconVisible());
    }
}

TEST(FloatingBallVoiceCellTest, TheSliderFollowsAndSetsTheOutputVolume) {
    auto output = std::make_shared<FakeAudioOutput>();
    // Installed before the cell exists, so the cell never reaches the machine's real audio output.
    AudioOutput::setShared(output);
    output->level = 0.37f;
    FloatingBallVoiceCell cell;
    cell.show();
    EXPECT_EQ(cell.slider()->value(), 37);
    // Showing the cell moves the slider to the current volume. That must not be written back as if
    // the user had set it.
    EXPECT_TRUE(output->sets.empty());
    cell.slider()->setValue(0);
    EXPECT_THAT(output->sets, testing::ElementsAre(0.0f));
    EXPECT_EQ(cell.iconName(), "control_icon_sound_close");
    cell.slider()->setValue(12);
    EXPECT_EQ(cell.iconName(), "control_icon_sound_mini");
    output->readable = false;
    // The volume is read again on showing, so the cell is hidden and shown once more to meet the
    // unreadable output.
    cell.hide();
    cell.show();
    EXPECT_EQ(cell.slider()->value(), 0);
    // Also removes the fake for later tests. Without an output the volume counts as 0.
    AudioOutput::setShared(nullptr);
    EXPECT_EQ(FloatingBallVoiceCell::getOutputVolume(), 0.0f);
}

// Plays the page's part for the ball: it names each callback and moves the ball when asked. The
// limits are those of a 600 × 400 page in a window: 400 - 40 = 360 for the pointer, 600 - 44 = 556
// and 400 - 44 - 40 = 316 for the origin.
class BallRecorder final : public FloatingBallViewProtocol {
public:
    void floatingBallMouseEntered() override { calls.push_back("entered"); }
    void floatingBallMouseExited() override { calls.push_back("exited"); }
    void floatingBallMouseUpOutside() override { calls.push_back("upOutside"); }
    void userMouseDownFloatingBall() override { calls.push_back("click"); }
    void noActionForFloatingBall() override { calls.push_back("dragEnded"); }
    FloatingBallGeometry::Point floatingBallDragLimit() override { return {600, 360}; }
    FloatingBallGeometry::Point floatingBallMaxOrigin() override { return {556, 316}; }
    // Records the raw step before clamping it, so a test can check what the view asked for as well
    // as where the ball ended up.
    void moveFloatingBall(double dx, double dy) override {
        moves.push_back({dx, dy});
        ball->setOrigin(FloatingBallGeometry::movedOrigin(ball->origin(), dx, dy, floatingBallMaxOrigin()));
    }
    std::vector<std::string> calls;
    std::vector<FloatingBallGeometry::Point> moves;
    // Not owned, as the page deletes the ball. It must be set before the first drag, because
    // moveFloatingBall follows it unchecked.
    FloatingBallView* ball = nullptr;
};

// Positions are in the parent's coordinates, since the ball moves under the pointer during a drag.
// They are converted at each event from where the ball is at that moment.
void mouse(QWidget* target, QEvent::Type type, QPoint inParent, Qt::MouseButtons buttons) {
    const QPoint local = target->mapFromParent(inParent);
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST(FloatingBallViewTest, AClickOpensADragMovesAndAReleaseOutsideIsToldApart) {
    QWidget page;
    page.resize(600, 400);
    auto* ball = new FloatingBallView(&page);
    auto recorder = std::make_shared<BallRecorder>();
    recorder->ball = ball;
    ball->delegate = recorder;
    ball->setOrigin({100, 100});
    // The ball's origin is its lower left corner with y upwards, while Qt counts from the top: 400
    // - 100 - 44 = 256.
    EXPECT_EQ(ball->geometry(), QRect(100, 256, 44, 44));

    const QPoint centre = ball->geometry().center();
    mouse(ball, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    EXPECT_EQ(ball->ballImageState(), 2);
    mouse(ball, QEvent::MouseButtonRelease, centre, Qt::NoButton);
    EXPECT_THAT(recorder->calls, testing::ElementsAre("click"));

    recorder->calls.clear();
    mouse(ball, QEvent::MouseButtonPress, centre, Qt::LeftButton);
    // One point is within the tolerance and moves nothing. It is not lost either: the next step is
    // measured from the press, hence the full {2, 0}.
    mouse(ball, QEvent::MouseMove, centre + QPoint(1, 1), Qt::LeftButton);
    EXPECT_TRUE(recorder->moves.empty());
    mouse(ball, QEvent::MouseMove, centre + QPoint(2, 0), Qt::LeftButton);
    ASSERT_EQ(recorder->moves.size(), 1u);
    EXPECT_EQ(recorder->moves[0], (FloatingBallGeometry::Point{2, 0}));
    // From {2, 0} to {32, -20} is 30 to the right and 20 up on the screen, so the origin goes from
    // {102, 100} to {132, 120}.
    mouse(ball, QEvent::MouseMove, centre + QPoint(32, -20), Qt::LeftButton);
    EXPECT_EQ(ball->origin(), (FloatingBallGeometry::Point{132, 120}));
    mouse(ball, QEvent::MouseButtonRelease, ball->geometry().center(), Qt::NoButton);
    // A release that ends a drag must not count as a click as well, or letting go of the ball
    // would open the menu.
    EXPECT_THAT(recorder->calls, testing::ElementsAre("dragEnded"));

    recorder->calls.clear();
    mouse(ball, QEvent::MouseButtonPress, ball->geometry().center(), Qt::LeftButton);
    // The release comes 100 points to the side with no movement in between, so it is neither a
    // click nor the end of a drag.
    mouse(ball, QEvent::MouseButtonRelease, ball->geometry().center() + QPoint(100, 0), Qt::NoButton);
    EXPECT_THAT(recorder->calls, testing::ElementsAre("upOutside"));

    // A parked ball comes back on a press; during the slide presses pass through.
    ball->currentDirection = FloatingBallFixDirection::left;
    // Thirty points outside the left edge is the parked position. The press alone brings the ball
    // back to x = 0 and clears its direction.
    ball->setOrigin({-30, 120});
    mouse(ball, QEvent::MouseButtonPress, ball->geometry().center(), Qt::LeftButton);
    EXPECT_EQ(ball->origin().x, 0);
    EXPECT_EQ(ball->currentDirection, FloatingBallFixDirection::normal);
    ball->setFloatingBallIsInFixAnimation(true);
    EXPECT_TRUE(ball->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(FixedFloatingBallViewTest, ThePressColourStaysWhileItsMenuIsOpen) {
    FixedFloatingBallView ball;
    ball.resize(88, 28);
    int clicks = 0;
    // Marks the menu as open, as the ball's owner would; the colour rules below depend on this
    // flag and not on the click itself.
    ball.clickAction = [&] {
        ++clicks;
        ball.showMenu = true;
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&ball, &press);
    EXPECT_EQ(clicks, 1);
    // State 1 is the pointer over the ball and 0 the pointer gone. With the menu open neither
    // replaces the pressed colour.
    ball.updateState(1);
    EXPECT_EQ(ball.backgroundColor(), FixedFloatingBallView::pressColor());
    ball.updateState(0);
    EXPECT_EQ(ball.backgroundColor(), FixedFloatingBallView::pressColor());
    ball.showMenu = false;
    // Clearing the flag does not repaint by itself here; the colour is worked out at the next
    // state change, and state 0 then leaves no background.
    ball.updateState(0);
    EXPECT_FALSE(ball.backgroundColor());
    ball.updateState(1);
    EXPECT_EQ(ball.backgroundColor(), FixedFloatingBallView::hoverColor());
    // With no action assigned the press is ignored, so the counter stays at 1.
    ball.action = ControlDeviceTitleBarActionType::noAction;
    QApplication::sendEvent(&ball, &press);
    EXPECT_EQ(clicks, 1);
}

} // namespace
