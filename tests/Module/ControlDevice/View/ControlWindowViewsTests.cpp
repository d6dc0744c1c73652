// The second part's views wired to their rules: the tab strip and its cells, the state panel, the signal icon,
// the network detail, the tip's close button, the password field, the upgrade overlay and toast, the warnings.

#include "Common/Tools/TriggerUpgrade.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/RotatingImageView.h"
#include "Module/ControlDevice/Model/ControlStateInfoModel.h"
#include "Module/ControlDevice/Model/NegotiateInfo.h"
#include "Module/ControlDevice/View/NetDetail/NetDetailView.h"
#include "Module/ControlDevice/View/RecordTipButton/RecordTipButton.h"
#include "Module/ControlDevice/View/RecordTipView/RecordTipViewCloseButton.h"
#include "Module/ControlDevice/View/SilentUpgrade/SilentUpgradeLoading.h"
#include "Module/ControlDevice/View/StateDetail/ConnectStateView.h"
#include "Module/ControlDevice/View/StateDetail/ControlStateDetailView.h"
#include "Module/ControlDevice/View/StateDetail/ControlStateInfoTableViewCell.h"
#include "Module/ControlDevice/View/TriggerUpgrade/TriggerUpgradeTopToastView.h"
#include "Module/ControlDevice/View/Unlock/UnlockGuideView.h"
#include "Module/ControlDevice/View/Unlock/UnlockPasswordInputView.h"
#include "Module/ControlDevice/View/Unlock/UnlockProgressBar.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabView.h"
#include "Module/ControlDevice/ViewController/ControlDevicePageViews.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Platform/NotificationCenter.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakeInputSource.h"
#include "Proto/VexoPb.h"
#include "Resources/LocalizedTable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/support/DrawnTurn.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <gmock/gmock.h>
#include <numbers>

namespace {

using ::testing::ElementsAre;

QString text(std::string_view key) {
    return QString::fromStdString(LocalizedTable::text(key));
}

void press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF point(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class RecordingDelegate final : public WindowTabDelegate {
public:
    std::vector<std::int32_t> switched;
    std::vector<std::int32_t> menus;
    void switchScreen(std::int32_t screenId) override { switched.push_back(screenId); }
    void showScreenMenu(QMouseEvent*, std::int32_t screenId) override { menus.push_back(screenId); }
    void updateScreenOrder(const std::vector<std::int32_t>&) override {}
    void createNewWindow() override {}
    void closeScreen(const std::shared_ptr<WindowTabCellModel>&) override {}
};

WindowTabStrip::Screens screens(int count, ScreenSourceModelScreenType type = ScreenSourceModelScreenType::physics) {
    WindowTabStrip::Screens result;
    for (int i = 1; i <= count; ++i) {
        auto screen = std::make_shared<ScreenSourceModel>();
        screen->screenId = i;
        screen->displayName = "Display " + std::to_string(i);
        screen->screenType = type;
        result.push_back(screen);
    }
    return result;
}

class ControlWindowViewsTest : public testing::Test {
protected:
    void TearDown() override { testLoop().drain(); }
};

TEST_F(ControlWindowViewsTest, TheStripKeepsOneCellPerTabAndClicksSwitchScreensOnce) {
    WindowTabView strip;
    strip.resize(600, 40);
    RecordingDelegate delegate;
    strip.delegate = &delegate;
    strip.reloadCells(screens(5), 1);
    ASSERT_EQ(strip.cells().size(), 5u);
    strip.reloadCells(screens(3), 1);
    testLoop().advance(WindowTabView::kFadeDuration);
    testLoop().drain();
    ASSERT_EQ(strip.cells().size(), 3u);
    EXPECT_EQ(strip.cells()[0]->cellState(), WindowTabCellState::highlight);
    press(strip.cells()[0]);
    press(strip.cells()[2]);
    press(strip.cells()[2], Qt::RightButton);
    EXPECT_THAT(delegate.switched, ElementsAre(3));
    EXPECT_EQ(strip.cells()[2]->cellState(), WindowTabCellState::highlight);
    EXPECT_FALSE(strip.cells()[1]->dividerShown());
    EXPECT_FALSE(strip.cells()[2]->dividerShown());
    EXPECT_TRUE(strip.cells()[0]->dividerShown());
}

TEST_F(ControlWindowViewsTest, ClosingTheCurrentFirstTabSwitchesOnceToTheSecond) {
    WindowTabView strip;
    strip.resize(600, 40);
    RecordingDelegate delegate;
    strip.delegate = &delegate;
    strip.reloadCells(screens(3), 1);
    const auto first = strip.viewModel().cellModels[0];
    strip.viewModel().hideTab(1);
    strip.closeCell(first);
    EXPECT_THAT(delegate.switched, ElementsAre(2));
    ASSERT_EQ(strip.cells().size(), 2u);
    EXPECT_EQ(strip.cells()[0]->cellModel()->orderID, 0);
    EXPECT_EQ(strip.cells()[1]->cellModel()->orderID, 1);
}

// A screen list may name one screen twice; closing its tab closes both, in the views as in the rules.
TEST_F(ControlWindowViewsTest, ClosingATabWhoseScreenIsListedTwiceKeepsTheViewsInStep) {
    WindowTabView strip;
    strip.resize(600, 40);
    RecordingDelegate delegate;
    strip.delegate = &delegate;
    auto listed = screens(3);
    listed.insert(listed.begin() + 2, listed[1]);
    strip.reloadCells(listed, 1);
    testLoop().advance(WindowTabView::kFadeDuration);
    testLoop().drain();
    ASSERT_EQ(strip.cells().size(), 4u);
    const auto closed = strip.viewModel().cellModels[1];
    strip.viewModel().hideTab(2);
    strip.closeCell(closed);
    testLoop().drain();

    ASSERT_EQ(strip.cells().size(), 2u);
    std::vector<std::int32_t> shown;
    for (size_t i = 0; i < strip.cells().size(); ++i) {
        ASSERT_TRUE(strip.cells()[i]);
        shown.push_back(strip.cells()[i]->cellModel()->screenModel->screenId);
        EXPECT_EQ(strip.cells()[i]->cellModel()->orderID, int(i));
    }
    EXPECT_THAT(shown, ElementsAre(1, 3));
    press(strip.cells()[1]);
    EXPECT_THAT(delegate.switched, ElementsAre(3));
    EXPECT_EQ(strip.cells()[0]->cellState(), WindowTabCellState::normal);
    EXPECT_EQ(strip.cells()[1]->cellState(), WindowTabCellState::highlight);
}

TEST_F(ControlWindowViewsTest, ACellNamesTheCombinedScreenAndIgnoresTheMouseWhenToldTo) {
    WindowTabView strip;
    strip.resize(300, 40);
    RecordingDelegate delegate;
    strip.delegate = &delegate;
    strip.reloadCells(screens(2, ScreenSourceModelScreenType::super), 1);
    EXPECT_EQ(strip.cells()[0]->title(), text("Screen.SuperScreen.title"));
    strip.cells()[1]->action = ControlDeviceTitleBarActionType::noAction;
    press(strip.cells()[1]);
    EXPECT_TRUE(delegate.switched.empty());
}

void enter(QWidget* view) {
    const QPointF centre = QRectF(view->rect()).center();
    QEnterEvent event(centre, view->mapTo(view->window(), centre), view->mapToGlobal(centre));
    QApplication::sendEvent(view, &event);
}

void leave(QWidget* view) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(view, &event);
}

void activate(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

// A tab shows its hover only while its window is the key window, and loses it when the window stops being key.
TEST_F(ControlWindowViewsTest, ATabHoversOnlyInTheKeyWindow) {
    WindowTabView strip;
    strip.resize(600, 40);
    RecordingDelegate delegate;
    strip.delegate = &delegate;
    strip.reloadCells(screens(3), 1);
    testLoop().advance(WindowTabView::kFadeDuration);
    testLoop().drain();
    ASSERT_EQ(strip.cells().size(), 3u);
    WindowTabCell* tab = strip.cells()[1];
    QWidget other;
    strip.show();
    activate(other);
    enter(tab);
    EXPECT_EQ(tab->cellState(), WindowTabCellState::normal) << "hover in a window that is not key";
    leave(tab);

    activate(strip);
    enter(tab);
    EXPECT_EQ(tab->cellState(), WindowTabCellState::hover);
    activate(other);
    EXPECT_EQ(tab->cellState(), WindowTabCellState::normal) << "hover kept after the window stopped being key";
}

TEST_F(ControlWindowViewsTest, TheTabShapeFlaresTwelvePastBothSides) {
    const QRectF bounds(12, 0, 100, 34);
    const QRectF shape = WindowTabHoverView::tabShape(bounds).boundingRect();
    EXPECT_DOUBLE_EQ(shape.left(), 0);
    EXPECT_DOUBLE_EQ(shape.right(), 124);
    EXPECT_DOUBLE_EQ(shape.top(), 0);
    EXPECT_DOUBLE_EQ(shape.bottom(), 34);
}

TEST_F(ControlWindowViewsTest, AnEmptyModelGivesTheHighIconTheLatencyTitleAndFourteenRows) {
    ControlStateDetailView panel;
    panel.resize(280, 400);
    panel.bind(ControlStateInfoModel());
    EXPECT_EQ(panel.latencyView()->level(), ConnectStateLevel::high);
    EXPECT_EQ(panel.latencyLabel()->stringValue(), text("Control.RemoteInfo.latency") + ": ");
    const auto rows = panel.rowViews();
    ASSERT_EQ(rows.size(), 14u);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(dynamic_cast<ControlStateInfoTableViewLine*>(rows[i]) != nullptr, i == 4 || i == 10) << i;
    panel.bind(ControlStateInfoModel());
    EXPECT_EQ(panel.rowViews(), rows) << "row views are reused";
}

TEST_F(ControlWindowViewsTest, TheSignalIconKeepsItsPressedLookUntilThePanelCloses) {
    int clicks = 0;
    ConnectStateView icon(
        ControlDeviceTitleBarActionType::canCallSelfAll, [&] { ++clicks; }, ConnectStateView::ViewScene::topMenu);
    icon.resize(20, 20);
    EXPECT_EQ(icon.level(), ConnectStateLevel::mid);
    press(&icon);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(icon.isNeedKeep());
    NotificationCenter::defaultCenter().post("hideConnectStateView", nullptr);
    testLoop().drain();
    EXPECT_FALSE(icon.isNeedKeep());
    icon.action = ControlDeviceTitleBarActionType::noAction;
    press(&icon);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(icon.isNeedKeep());
}

TEST_F(ControlWindowViewsTest, TheNetDetailShowsPeerTextLiterally) {
    ControlStateInfoModel model;
    model.connectTime = "00:00:01";
    model.detailInfo[LocalizedTable::text("Control.RemoteInfo.EncryptionChannel")] = "<b>UDP</b> & P2P";
    NetDetailView detail;
    detail.bind(model);
    EXPECT_THAT(detail.desLabel()->text().toStdString(), ::testing::HasSubstr("&lt;b&gt;UDP&lt;/b&gt; &amp; P2P"));
    EXPECT_THAT(detail.desLabel()->text().toStdString(), ::testing::Not(::testing::HasSubstr("<b>")));
}

TEST_F(ControlWindowViewsTest, TheTipCloseButtonFlashesAndAcknowledgesAt300MsEvenWhenLeft) {
    RecordTipViewCloseButton button;
    button.resize(60, 22);
    std::vector<MouseAction> reported;
    button.mouseCallBack = [&](MouseAction action) { reported.push_back(action); };
    press(&button);
    EXPECT_EQ(button.look(), MouseAction::down);
    testLoop().advance(0.2);
    EXPECT_EQ(button.look(), MouseAction::exited);
    testLoop().advance(0.02);
    EXPECT_EQ(button.look(), MouseAction::entered);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_THAT(reported, ElementsAre(MouseAction::exited));
    testLoop().advance(0.08);
    EXPECT_THAT(reported, ElementsAre(MouseAction::exited, MouseAction::down));

    auto* gone = new RecordTipViewCloseButton();
    int calls = 0;
    gone->mouseCallBack = [&](MouseAction) { ++calls; };
    press(gone);
    delete gone;
    testLoop().advance(0.3);
    EXPECT_EQ(calls, 0);
}

TEST_F(ControlWindowViewsTest, TheTipButtonShowsNoImageForTheNormalType) {
    RecordTipButton button;
    button.setTipType(RecordTipType::network);
    EXPECT_FALSE(button.icon()->image().isNull());
    button.setTipType(RecordTipType::normal);
    EXPECT_TRUE(button.icon()->image().isNull());
}

TEST_F(ControlWindowViewsTest, ThePasswordFieldLimitsFiltersAndKeepsTheTextAcrossTheEye) {
    UnlockPasswordInputView field;
    field.secureTextFiled()->insert(QString(60, QLatin1Char('x')));
    EXPECT_EQ(field.password().size(), 50);
    field.secureTextFiled()->setText(QStringLiteral("a\\b\u00e9c"));
    EXPECT_EQ(field.password(), QStringLiteral("a\\b\u00e9c"));
    field.changeStackTex();
    EXPECT_TRUE(field.isUseSecure());
    EXPECT_TRUE(field.secureTextFiled()->isHidden());
    EXPECT_EQ(field.password(), QStringLiteral("a\\b\u00e9c")) << "showing the password never changes it";
    field.normalTextFiled()->insert(QStringLiteral("\\\u00e9d"));
    EXPECT_EQ(field.password(), QStringLiteral("abcd"));
    field.changeStackTex();
    testLoop().drain();
    EXPECT_FALSE(field.isUseSecure());
    EXPECT_TRUE(field.normalTextFiled()->isHidden());
    EXPECT_EQ(field.password(), QStringLiteral("abcd"));
    EXPECT_EQ(field.secureTextFiled()->cursorPosition(), 4);
    const QMargins margins = field.secureTextFiled()->textMargins();
    EXPECT_EQ(margins.left(), UnlockPasswordInputView::kTextLeft);
    EXPECT_EQ(UnlockPasswordInputView::kWidth - margins.right(), UnlockPasswordInputView::kTextRight);
}

TEST_F(ControlWindowViewsTest, ShowingAndHidingThePasswordKeepsWhatWasTyped) {
    for (const QString& typed :
         {QStringLiteral("\u00e9\u00e41"), QStringLiteral("a\\b c"), QStringLiteral("\u5bc6\u7801x")}) {
        UnlockPasswordInputView field;
        field.secureTextFiled()->insert(typed);
        field.changeStackTex();
        EXPECT_EQ(field.password(), typed) << "shown";
        field.changeStackTex();
        EXPECT_EQ(field.password(), typed) << "hidden again";
    }
}

// The field in a sheet-like window, with the desktop's input sources the fake lists.
class PasswordFieldInputSourceTest : public ControlWindowViewsTest {
protected:
    void SetUp() override {
        ControlWindowViewsTest::SetUp();
        sources = std::make_shared<FakeInputSource>();
        sources->currentSource = pinyin;
        InputSource::setShared(sources);
    }
    void TearDown() override {
        InputSource::setShared(nullptr);
        ControlWindowViewsTest::TearDown();
    }
    std::shared_ptr<FakeInputSource> sources;
    const InputSource::Source pinyin{"com.apple.inputmethod.SCIM.ITABC"};
    const InputSource::Source abc{UnlockPasswordInputView::kABCInputSource};
};

TEST_F(PasswordFieldInputSourceTest, ShownInAWindowItTypesWithABCAndGivesThePreviousSourceBackWhenItLeaves) {
    sources->enabledSources = {pinyin, {"com.apple.keylayout.US"}, abc};
    {
        QWidget sheet;
        auto* field = new UnlockPasswordInputView(&sheet);
        EXPECT_TRUE(sources->selections.empty()) << "a field never shown touches nothing";
        sheet.show();
        ASSERT_EQ(sources->selections, std::vector{abc});
        sheet.show();
        field->update();
        EXPECT_EQ(sources->selections.size(), 1u) << "once per stay in the window";
    }
    EXPECT_EQ(sources->selections, (std::vector{abc, pinyin}));
    EXPECT_EQ(sources->currentSource, pinyin);
}

TEST_F(PasswordFieldInputSourceTest, WithoutABCEnabledTheCurrentSourceStays) {
    sources->enabledSources = {pinyin, {"com.apple.keylayout.US"}};
    {
        QWidget sheet;
        new UnlockPasswordInputView(&sheet);
        sheet.show();
        EXPECT_EQ(sources->currentSource, pinyin);
    }
    EXPECT_EQ(sources->currentSource, pinyin);
}

TEST_F(ControlWindowViewsTest, TheUnlockBarClicksOnlyWhenReleasedInside) {
    UnlockProgressBar bar;
    bar.resize(bar.sizeHint());
    int clicks = 0;
    bar.clickBlock = [&] { ++clicks; };
    auto release = [&](QPointF point) {
        QMouseEvent event(QEvent::MouseButtonRelease, point, bar.mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&bar, &event);
    };
    press(&bar);
    release(QPointF(-20, 10));
    EXPECT_EQ(clicks, 0);
    press(&bar);
    release(QPointF(10, 10));
    EXPECT_EQ(clicks, 1);
    bar.setMode(false);
    EXPECT_EQ(bar.titleLabel()->stringValue(), text("Unlock.touchID"));
}

TEST_F(ControlWindowViewsTest, TheGuidesCloseButtonLeavesTheHintForTwoSecondsWithoutButtons) {
    QWidget host;
    auto* guide = new UnlockGuideView(&host);
    guide->show();
    int closes = 0, opens = 0;
    guide->closeBlock = [&] { ++closes; };
    guide->openBlock = [&] { ++opens; };
    guide->clickOpenButton();
    guide->clickCloseButton();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(guide->titleLabel()->stringValue(), text("Unlock.closeHint"));
    EXPECT_EQ(guide->openButton(), nullptr);
    testLoop().advance(1.9);
    EXPECT_FALSE(guide->isHidden());
    testLoop().advance(0.1);
    EXPECT_TRUE(guide->isHidden());
}

// A control page in a plain window, as far as the page's own views go.
class ControlPageViewsTest : public ControlWindowViewsTest {
protected:
    void SetUp() override {
        page = std::make_shared<ControlDeviceViewController>();
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page->view());
        window.resize(1000, 700);
        window.show();
    }
    void TearDown() override {
        for (auto* box : window.findChildren<QMessageBox*>())
            delete box;
        window.hide();
        ControlWindowViewsTest::TearDown();
    }
    [[nodiscard]] QList<QMessageBox*> alerts() const { return window.findChildren<QMessageBox*>(); }

    QWidget window;
    std::shared_ptr<ControlDeviceViewController> page;
};

TEST_F(ControlPageViewsTest, TheOverlayShowsUpdatingAndCountsDownNeverBelowZero) {
    EXPECT_FALSE(page->getSilentUpgradeLoadingResultText()) << "the session falls back to the universal text";
    page->updateSilentUpgradeLoadingCountDownText(5);
    page->showSilentUpgradeLoading(true);
    auto* overlay = dynamic_cast<SilentUpgradeLoading*>(page->silentUpgradeLoading());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->tipText()->stringValue(), text("SilentUpgrade.updating"));
    EXPECT_EQ(overlay->countDownText()->stringValue(), QStringLiteral("20s"));
    EXPECT_EQ(overlay->y(), 40) << "the title bar stays uncovered in a window";
    page->showSilentUpgradeLoading(true);
    EXPECT_EQ(page->silentUpgradeLoading(), overlay);
    page->updateSilentUpgradeLoadingCountDownText(-3);
    EXPECT_EQ(overlay->countDownText()->stringValue(), QStringLiteral("0s"));
    page->updateSilentUpgradeLoadingCountDownText(std::nullopt);
    EXPECT_TRUE(overlay->countDownText()->isHidden());
    page->updateSilentUpgradeLoadingResult(SilentUpgradeFinishResult::finishSilentUpgradeSuccess);
    EXPECT_EQ(overlay->tipText()->stringValue(), text("SilentUpgrade.success"));
    EXPECT_EQ(page->getSilentUpgradeLoadingResultText(), LocalizedTable::text("SilentUpgrade.success"));
    page->updateSilentUpgradeLoadingLayout(true);
    EXPECT_EQ(overlay->y(), 0);
    page->showSilentUpgradeLoading(false);
    EXPECT_EQ(page->silentUpgradeLoading(), nullptr);
}

// The overlay's ring turns clockwise on screen: a quarter of a second in, the drawing is the resting ring turned a
// quarter turn clockwise, not anticlockwise.
TEST_F(ControlPageViewsTest, TheSilentUpgradeRingTurnsClockwise) {
    SilentUpgradeLoading overlay;
    overlay.resize(400, 300);
    overlay.layoutSubviews();
    RotatingImageView* ring = overlay.loadingViewImage();
    const QImage rest = drawn_turn::draw(ring);
    overlay.startRotation();
    testLoop().advance(0.25);
    const QImage now = drawn_turn::draw(ring);
    const double quarter = std::numbers::pi / 2;
    EXPECT_LT(drawn_turn::shapeMismatch(now, drawn_turn::turned(rest, -quarter)),
              drawn_turn::shapeMismatch(now, drawn_turn::turned(rest, quarter)))
        << "the ring turns anticlockwise";
    overlay.stopRotation();
}

TEST_F(ControlPageViewsTest, TheUpgradeOverlayLiesBelowTheFloatingBall) {
    page->showSilentUpgradeLoading(true);
    page->showSilentUpgradeLoading(true);
    QWidget* overlay = page->silentUpgradeLoading();
    QWidget* ball = page->floatingBall();
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(overlay->parentWidget(), ball->parentWidget());
    const QObjectList& order = ball->parentWidget()->children();
    EXPECT_LT(order.indexOf(overlay), order.indexOf(ball)) << "the ball's menu stays reachable during the upgrade";
}

TEST_F(ControlPageViewsTest, TheRestartToastCountsDownOnThePageAndPostponingSendsOnce) {
    auto upgrade = TriggerUpgrade::make();
    std::vector<int> stops;
    upgrade->sendStopAcquireUpdate = [&](const VexoPb_Message& message) {
        stops.push_back(message.simple_action().action());
    };
    upgrade->showTopTipsToAutoRestartAndUpdate(*page);
    QPointer<TriggerUpgradeTopToastView> toast = page->secondPartViews().topToast;
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->titleLabel()->stringValue(), TriggerUpgradeTopToastView::title(9));
    EXPECT_EQ(toast->y(), 64);
    upgrade->showTopTipsToAutoRestartAndUpdate(*page);
    EXPECT_EQ(page->secondPartViews().topToast, toast) << "no second toast while counting";
    testLoop().advance(3);
    EXPECT_EQ(toast->titleLabel()->stringValue(), TriggerUpgradeTopToastView::title(6));
    toast->clickActionButton();
    testLoop().advance(10);
    EXPECT_THAT(stops, ElementsAre(vexo_pb::SimpleAction::ACTION_TYPE_STOP_ACQUIRE_UPDATE));
    EXPECT_FALSE(toast && toast->parentWidget());

    upgrade->showTopTipsToAutoRestartAndUpdate(*page);
    QPointer<TriggerUpgradeTopToastView> second = page->secondPartViews().topToast;
    ASSERT_TRUE(second);
    testLoop().advance(9);
    EXPECT_EQ(second->titleLabel()->stringValue(), TriggerUpgradeTopToastView::title(0));
    testLoop().advance(1);
    EXPECT_FALSE(second && second->parentWidget());
}

TEST_F(ControlPageViewsTest, TwoTrueColourRefusalsInARowShowOneToast) {
    page->showNoSupportRealColorToast();
    auto first = page->secondPartViews().noSupportRealColorToast;
    page->showNoSupportRealColorToast();
    EXPECT_EQ(page->secondPartViews().noSupportRealColorToast, first);
    const auto children = page->view()->findChildren<QWidget*>();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](QWidget* child) { return dynamic_cast<InteractiveToast*>(child) != nullptr; }),
              1);
    first->clickCloseButton();
    page->showNoSupportRealColorToast();
    EXPECT_NE(page->secondPartViews().noSupportRealColorToast, nullptr);
}

TEST_F(ControlPageViewsTest, ACloseHdrRefusalOffersToTurnTrueColourOnAndHdrOff) {
    int switched = 0;
    page->switchToTrueColorClosingHDR = [&] { ++switched; };
    page->showColorNotSupportAlert(NegotiateInfoSupportResult::closeHDR,
                                   NegotiateInfo::colorNotSupportReason(NegotiateInfoSupportResult::closeHDR));
    auto boxes = alerts();
    ASSERT_EQ(boxes.size(), 1);
    const auto buttons = boxes[0]->buttons();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(boxes[0]->text(), text("Control.Menu.NegotiateInfo.Color.Close.HDR.title"));
    buttons[0]->click();
    EXPECT_EQ(switched, 1);

    page->showColorNotSupportAlert(NegotiateInfoSupportResult::closeColor,
                                   NegotiateInfo::colorNotSupportReason(NegotiateInfoSupportResult::closeColor));
    boxes = alerts();
    ASSERT_FALSE(boxes.empty());
    auto* last = boxes.back();
    EXPECT_EQ(last->buttons().size(), 1);
    EXPECT_EQ(last->informativeText(), text("Control.Menu.NegotiateInfo.Color.Not.Controlled.support"));
}

TEST_F(ControlPageViewsTest, TheTitleBarShowsTheClockAndTheHighIconWithoutStatistics) {
    auto* bar = page->titleBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->connectTime()->stringValue(), QStringLiteral("00:00:00"));
    EXPECT_EQ(bar->connectStateView()->level(), ConnectStateLevel::high);
    bar->configViewModel(1, screens(2));
    EXPECT_EQ(bar->windowTabView()->cells().size(), 2u);
    EXPECT_EQ(bar->windowTabsPlusButton()->parentWidget()->width(), 0) << "the add-tab button takes no room";
    EXPECT_EQ(page->screenTabCounts(), (std::pair{2, 0}));
}

} // namespace
