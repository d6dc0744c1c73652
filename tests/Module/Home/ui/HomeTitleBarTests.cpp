// The tabbed home window's title bar, connection button and status panel as a connection changes.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/ControllerRoom/RoomServiceRequest.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/RotatingImageView.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverView.h"
#include "Module/Home/View/TitleMenuView/TitleBarPopoverViewButton.h"
#include "Module/Home/View/TitleMenuView/TitleBarView.h"
#include "Module/Home/ViewController/NavigationTitleBarDelegate.h"
#include "Module/MessageCenter/View/RedDotView.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/Bridge/FakeEngine/FakeEngine.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compares the characters, not the pointers. Any key other than "connection" yields the text for
// the normal state.
QString text(const char* key) {
    if (std::string_view(key) == "connection")
        return QString::fromStdString(Localizable::HomeView::TitleBar::SignalConnect::connection());
    return QString::fromStdString(Localizable::HomeView::TitleBar::SignalConnect::normal());
}

// Notes the calls that the bar's own buttons and connection state can cause, in order, with the
// hover direction spelled out. The menu's actions are left empty because these tests never open a
// menu.
class Recorder final : public NavigationTitleBarDelegate {
public:
    std::vector<std::string> calls;
    void showFunctionMenu(TitleBarView&, Ruvane::MacButton&) override { calls.push_back("functionMenu"); }
    void showUserMenu(Ruvane::MacButton&) override { calls.push_back("userMenu"); }
    void showMessageCenter() override { calls.push_back("messageCenter"); }
    void connectStatusHover(bool inside) override { calls.push_back(inside ? "hover in" : "hover out"); }
    void connectStatusClicked() override { calls.push_back("connectClicked"); }
    void showSetting() override {}
    void showDeviceManage() override {}
    void showFAQ() override {}
    void showDownloadMobile() override {}
    void showCustomerService() override {}
    void showFeedback() override {}
    void showAbout() override {}
    void showRemoteHelp() override {}
    void dismissNavigationMenu() override {}
    void logout() override {}
};

// Holds only a connection model; each test builds the views it needs. The usual course is to bind
// a view, move the state with set() and read the icon, label or recorded calls.
class HomeTitleBarTest : public testing::Test {
protected:
    void SetUp() override {
        FakeEngine::shared().reset();
        // The connection asks for its room here and never hears back, so only the test moves its state.
        RoomServiceRequest::replaceForTesting([](const API&) { return Promise<JoinRoomResponse>::pending().first; });
        model = HomeConnectionViewModel::make();
        // Lets the work begun by creating the model run out first, so a late state change cannot
        // interfere with a test. The observer below is installed after that and starts with an
        // empty list.
        testLoop().drain();
        StatisticsEvent::setReportObserver(
            [this](std::string_view id, const std::vector<StatisticsParam>&) { events.emplace_back(id); });
    }
    void TearDown() override {
        StatisticsEvent::setReportObserver(nullptr);
        // The model goes before the drain, so clean-up it leaves on the loop still meets the
        // stubbed request and the fake engine.
        model.reset();
        testLoop().drain();
        RoomServiceRequest::replaceForTesting(nullptr);
        FakeEngine::shared().reset();
    }
    // The drain is part of the step: views hear of a change on a turn of the loop, and without it
    // they would still show the previous state.
    void set(HomeConnectionState state) {
        model->connectionState = state;
        testLoop().drain();
    }

    std::shared_ptr<HomeConnectionViewModel> model;
    std::vector<std::string> events;
};

TEST_F(HomeTitleBarTest, ASecondBindingDropsTheFirstOnesObservers) {
    TitleBarView first;
    TitleBarView second;
    // Both bars bind to the same model, and the later binding takes over. The first keeps the
    // normal icon it got when bound and misses the error.
    first.bindConnection(model);
    second.bindConnection(model);
    set(HomeConnectionState::error);
    EXPECT_EQ(first.connectState()->imageName(), "nav_icon_connect_normal");
    EXPECT_EQ(second.connectState()->imageName(), "nav_icon_connect_fail_normal");
}

TEST_F(HomeTitleBarTest, TheButtonSpinsOnceWhileConnectingAndStopsOnError) {
    TitleBarView bar;
    bar.bindConnection(model);
    // Visible from the binding until the first change.
    EXPECT_TRUE(bar.connectState()->isVisibleTo(&bar));
    set(HomeConnectionState::connecting);
    EXPECT_TRUE(bar.connectState()->isRotating());
    // The icon name, odd spelling included, must match the one the button uses.
    EXPECT_EQ(bar.connectState()->imageName(), "nav_icon_connect_loding_normal");
    // A full turn takes two seconds, so half a second gives 90 degrees. Had the second
    // "connecting" restarted the spin, the angle would be back near 0.
    testLoop().advance(0.5);
    set(HomeConnectionState::connecting);
    // The second start leaves the running spin alone: a quarter turn after half a second.
    EXPECT_NEAR(bar.connectState()->image()->angle(), 90, 0.5);

    set(HomeConnectionState::error);
    EXPECT_FALSE(bar.connectState()->isRotating());
    EXPECT_EQ(bar.connectState()->imageName(), "nav_icon_connect_fail_normal");
    // An error keeps the button on show, since pressing it is the way to reconnect; only the
    // normal state hides it.
    EXPECT_TRUE(bar.connectState()->isVisibleTo(&bar));

    set(HomeConnectionState::normal);
    EXPECT_FALSE(bar.connectState()->isVisibleTo(&bar));
    EXPECT_EQ(bar.connectState()->imageName(), "nav_icon_connect_normal");
}

TEST_F(HomeTitleBarTest, BindingAgainStopsASpinAndShowsTheNormalIcon) {
    TitleBarView bar;
    bar.bindConnection(model);
    set(HomeConnectionState::connecting);
    // The model is still connecting at this point, yet binding does not read the current state: it
    // resets the button, which then waits for the next change.
    bar.bindConnection(model);
    EXPECT_FALSE(bar.connectState()->isRotating());
    EXPECT_EQ(bar.connectState()->imageName(), "nav_icon_connect_normal");
}

TEST_F(HomeTitleBarTest, APanelBoundWhileConnectedSaysConnectingUntilTheStateChanges) {
    set(HomeConnectionState::normal);
    // Binding writes the connecting text whatever the model's state. Setting normal again is no
    // change, so the label stays; only the detour through connecting makes normal count as new.
    TitleBarPopoverView panel;
    panel.bind(model);
    EXPECT_EQ(panel.titleLabel()->stringValue(), text("connection"));
    set(HomeConnectionState::normal);
    EXPECT_EQ(panel.titleLabel()->stringValue(), text("connection"));
    set(HomeConnectionState::connecting);
    set(HomeConnectionState::normal);
    EXPECT_EQ(panel.titleLabel()->stringValue(), text("normal"));
}

TEST_F(HomeTitleBarTest, ThePanelsArrowStandsAboveItsBoxWithinThePanelSoItIsDrawn) {
    TitleBarPopoverView panel;
    panel.bind(model);
    const QRect arrow = panel.topIcon()->geometry();
    const QRect box = panel.boxRect();
    EXPECT_EQ(box.height(), TitleBarPopoverView::kHeight);
    // A child widget is clipped to its parent, so an arrow reaching outside the panel's rectangle
    // would be cut off.
    EXPECT_TRUE(panel.rect().contains(arrow));
    EXPECT_EQ(arrow.top(), box.top() - 4);
    EXPECT_EQ(box.right() - arrow.right(), 52);
    // The frame grows upwards only: the top moves from 50 to 46 and the height from 50 to 54, so
    // the bottom edge stays at 100.
    EXPECT_EQ(TitleBarPopoverView::boxFrame(QRect(700, 50, 180, 50)), QRect(700, 46, 180, 54));
    // The tip shows above the box, and the box is filled below it.
    const QImage picture = panel.grab().toImage();
    // The tip's edges are smoothed, so this asks for nearly opaque; the middle of the box must be
    // fully opaque.
    EXPECT_GT(qAlpha(picture.pixel(arrow.center().x(), arrow.top() + 2)), 200);
    EXPECT_EQ(qAlpha(picture.pixel(box.center())), 255);
}

TEST_F(HomeTitleBarTest, EveryNewErrorTipRewritesThePanel) {
    TitleBarPopoverView panel;
    panel.bind(model);
    set(HomeConnectionState::error);
    // The tips differ just in the seconds left while the state stays at error, so the label has to
    // follow the tip itself and not only changes of state.
    for (const char* tip : {"Connection failed (3). Retrying in 10s", "Connection failed (3). Retrying in 9s"}) {
        model->errorTips = std::string(tip);
        testLoop().drain();
        EXPECT_EQ(panel.titleLabel()->stringValue(), QString(tip));
    }
    // A panel whose model has gone shows nothing for an error.
    model.reset();
    // Called directly because, with the model gone, no observer is left to pass on a change.
    panel.update(HomeConnectionState::error);
    EXPECT_EQ(panel.titleLabel()->stringValue(), QString());
}

TEST_F(HomeTitleBarTest, TheTitleBarAndThePanelBindInEitherOrderOnlyWhenTheBarGoesFirst) {
    TitleBarView bar;
    TitleBarPopoverView panel;
    // The bar's binding drops earlier observers, as the first test shows, while the panel's adds
    // to them. Binding the panel first would cut it off from the updates checked here.
    bar.bindConnection(model);
    panel.bind(model);
    set(HomeConnectionState::error);
    model->errorTips = std::string("tip");
    testLoop().drain();
    EXPECT_EQ(panel.titleLabel()->stringValue(), "tip");
    EXPECT_EQ(bar.connectState()->imageName(), "nav_icon_connect_fail_normal");
}

TEST_F(HomeTitleBarTest, ClicksReachTheDelegateAndWithoutOneNothingIsReported) {
    TitleBarView bar;
    // With no delegate set, clicks must pass quietly and must not be counted as events either.
    for (auto* button : {bar.setButton(), bar.userButton(), bar.messagerCenterButton()})
        bar.clickButton(button);
    EXPECT_THAT(events, IsEmpty());

    auto recorder = std::make_shared<Recorder>();
    bar.delegate = recorder;
    for (auto* button : {bar.setButton(), bar.userButton(), bar.messagerCenterButton()})
        bar.clickButton(button);
    EXPECT_THAT(recorder->calls, ElementsAre("functionMenu", "userMenu", "messageCenter"));
    // Three clicks but a single event: the other two buttons reach the delegate without reporting.
    EXPECT_THAT(events, ElementsAre("click_mine_account"));

    // Going back to normal takes the status panel away through the delegate.
    recorder->calls.clear();
    bar.bindConnection(model);
    set(HomeConnectionState::error);
    set(HomeConnectionState::normal);
    // Exactly one call: the error asks for nothing, and the return to normal sends the hover-out
    // that removes the panel.
    EXPECT_THAT(recorder->calls, ElementsAre("hover out"));
}

TEST_F(HomeTitleBarTest, TheBadgeSitsAboveAndRightOfTheMessageButtonWhateverItsWidth) {
    TitleBarView bar;
    // The bar is never shown here, so it gets an explicit size for the layout to work with.
    bar.resize(1100, 40);
    // One digit and three digits give badges of different widths, which shows that the badge is
    // placed by its centre and not by its left edge.
    for (int count : {5, 100}) {
        bar.updateUnreadCount(count);
        const QRect message = bar.messagerCenterButton()->geometry();
        const QRect badge = bar.redDotView()->geometry();
        EXPECT_EQ(badge.top(), message.top() - 3) << count;
        // Halves are kept by dividing by 2.0, and the tolerance of 1 covers rounding to whole
        // pixels. A button centred at 1010 puts the badge's centre at 1017.
        EXPECT_NEAR(badge.x() + badge.width() / 2.0, message.x() + message.width() / 2.0 + 7, 1) << count;
        EXPECT_EQ(badge.size(), bar.redDotView()->fitSize()) << count;
    }
    bar.updateUnreadCount(0);
    EXPECT_FALSE(bar.redDotView()->isVisibleTo(&bar));
}

TEST_F(HomeTitleBarTest, AHoverAndAPressReportAndThePressedLookStaysUntilTheReset) {
    TitleBarView bar;
    auto recorder = std::make_shared<Recorder>();
    bar.delegate = recorder;
    bar.resize(1100, 40);
    bar.show();
    // Press and release are sent separately at a point inside the button; together they must
    // produce one click call and nothing else.
    QTest::mousePress(bar.connectState(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(bar.connectState(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_THAT(recorder->calls, ElementsAre("connectClicked"));
    // A lambda, so the colour is read anew at each check and not remembered from the first.
    const auto look = [&] { return bar.connectState()->background()->layer().backgroundColor; };
    EXPECT_EQ(look(), Colors::color_titleBar_connect_status_bg_click.color());
    // The release alone leaves the pressed colour in place; it takes this call to bring the normal
    // one back.
    bar.resetSelection();
    EXPECT_EQ(look(), Colors::color_titleBar_connect_status_bg_normal.color());
}

} // namespace
