#include "Common/UI/CommonMenuHandler.h"
#include "Common/UI/CommonPopoverHandle.h"
#include "Common/UI/DeclarativeHostingView.h"
#include "Common/UI/DeclarativeWrapperViewController.h"
#include "Common/UI/NormalActionView.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

QPixmap filled(QColor c) {
    QPixmap p(8, 8);
    p.fill(c);
    return p;
}

bool sendMouse(QWidget* w, QEvent::Type type, QPointF at) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

struct ActionView : testing::Test {
    std::shared_ptr<NormalActionConfig> config = std::make_shared<NormalActionConfig>();
    std::vector<MouseAction> phases;
    ActionView() {
        config->contentType = NormalActionViewContentState::backgroudColor;
        config->normalBackgroudColor = QColor(Qt::white);
        config->hoverBackgroudColor = QColor(Qt::gray);
        config->clickBackgroudColor = QColor(Qt::black);
        config->mouseCallBack = [this](MouseAction a) { phases.push_back(a); };
    }
};

} // namespace

TEST_F(ActionView, PressDragOutAndReleaseEndsNormalReleaseInsideEndsHovered) {
    NormalActionView view(config);
    view.resize(40, 40);
    view.layoutSubviews();
    EXPECT_EQ(view.backgroud()->layer().backgroundColor, QColor(Qt::white));
    EXPECT_TRUE(sendMouse(&view, QEvent::MouseButtonPress, {5, 5}));
    EXPECT_EQ(view.backgroud()->layer().backgroundColor, QColor(Qt::black));
    sendMouse(&view, QEvent::MouseButtonRelease, {90, 5});
    EXPECT_EQ(view.backgroud()->layer().backgroundColor, QColor(Qt::white));
    sendMouse(&view, QEvent::MouseButtonPress, {5, 5});
    sendMouse(&view, QEvent::MouseButtonRelease, {6, 6});
    EXPECT_EQ(view.backgroud()->layer().backgroundColor, QColor(Qt::gray));
    EXPECT_EQ(phases,
              (std::vector<MouseAction>{MouseAction::down, MouseAction::up, MouseAction::down, MouseAction::up}));
}

TEST_F(ActionView, AnImageViewWithOnlyANormalImageShowsNothingWhenHovered) {
    config->contentType = NormalActionViewContentState::image;
    config->normalImage = filled(Qt::red);
    NormalActionView view(config);
    EXPECT_FALSE(view.iamge()->image().isNull());
    // The view hovers only in the active window.
    view.show();
    view.activateWindow();
    for (int i = 0; i < 100 && !view.isActiveWindow(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(view.isActiveWindow());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    phases.clear();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.iamge()->image().isNull());
    EXPECT_EQ(phases, std::vector<MouseAction>{MouseAction::entered});
}

TEST_F(ActionView, PassingPressesOnChangesNothingAndCallsNothing) {
    NormalActionView view(config);
    view.action = ControlDeviceTitleBarActionType::canCallSupperDown;
    EXPECT_FALSE(sendMouse(&view, QEvent::MouseButtonPress, {5, 5}));
    EXPECT_EQ(view.backgroud()->layer().backgroundColor, QColor(Qt::white));
    view.action = ControlDeviceTitleBarActionType::noAction;
    sendMouse(&view, QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(phases.empty());
}

TEST(CommonMenuHandler, ClosingResetsTheOpeningButtonOnlyWhenAskedTo) {
    Ruvane::MacButton button;
    QObject plain;
    std::vector<QObject*> resets;
    CommonMenuHandler quiet(new QMenu, false);
    quiet.resetHandle = [&](QObject* v) { resets.push_back(v); };
    button.insertState(Ruvane::MacButtonState::active);
    quiet.currentActionView = &button;
    quiet.menuDidClose();
    EXPECT_TRUE(resets.empty());
    EXPECT_TRUE(button.buttonState().contains(Ruvane::MacButtonState::active));
    EXPECT_EQ(quiet.currentActionView, nullptr);

    CommonMenuHandler handler;
    handler.resetHandle = [&](QObject* v) { resets.push_back(v); };
    handler.currentActionView = &button;
    handler.menuDidClose();
    EXPECT_EQ(button.buttonState(), Ruvane::MacButtonState::normal);
    handler.currentActionView = &plain;
    handler.menuDidClose();
    EXPECT_EQ(resets, (std::vector<QObject*>{&button, &plain}));
}

TEST(CommonPopoverHandle, ShowingAgainClosesFirstAndRemembersTheNewView) {
    QWidget window;
    window.resize(400, 300);
    auto* first = new QWidget(&window);
    auto* second = new QWidget(&window);
    first->setGeometry(10, 10, 40, 20);
    second->setGeometry(100, 10, 40, 20);
    window.show();
    auto content = std::make_shared<Ruvane::ViewController>();
    content->view()->resize(120, 80);
    CommonPopoverHandle handle(content);
    std::vector<QObject*> closedFrom;
    handle.popoverDidCloseHandle = [&](QObject* from, Ruvane::Popover&) { closedFrom.push_back(from); };
    handle.show(first->rect(), first, Ruvane::PopoverEdge::below);
    EXPECT_TRUE(handle.popover().isShown());
    EXPECT_EQ(handle.currentActionView, first);
    handle.show(second->rect(), second, Ruvane::PopoverEdge::below);
    EXPECT_EQ(closedFrom, std::vector<QObject*>{first});
    EXPECT_EQ(handle.currentActionView, second);
    handle.popover().performClose();
    EXPECT_EQ(closedFrom, (std::vector<QObject*>{first, second}));
    EXPECT_EQ(handle.currentActionView, nullptr);
}

TEST(Popover, OpensOnTheRequestedSideOfItsAnchor) {
    const QRect anchor(100, 100, 40, 20);
    EXPECT_EQ(Ruvane::Popover::placement(anchor, {60, 30}, Ruvane::PopoverEdge::below), QRect(90, 122, 60, 30));
    EXPECT_EQ(Ruvane::Popover::placement(anchor, {60, 30}, Ruvane::PopoverEdge::above), QRect(90, 68, 60, 30));
}

TEST(DeclarativeHostingView, HoldsExactlyOneHostedViewThatFollowsItsSize) {
    int made = 0;
    DeclarativeHostingView<QWidget> host([&] {
        ++made;
        return new QWidget;
    });
    QWidget* first = host.hostingView();
    host.setupHostingView();
    EXPECT_EQ(made, 2);
    EXPECT_NE(host.hostingView(), first);
    int children = 0;
    for (QObject* child : host.children())
        children += child->isWidgetType() ? 1 : 0;
    EXPECT_EQ(children, 1);
    host.resize(320, 240);
    host.layoutSubviews();
    EXPECT_EQ(host.hostingView()->geometry(), QRect(0, 0, 320, 240));
}

TEST(DeclarativeWrapperViewController, HostsItsViewOrStaysEmpty) {
    DeclarativeWrapperViewController<QWidget> wrapper(new QWidget);
    wrapper.view()->resize(200, 100);
    wrapper.viewWillLayout();
    EXPECT_EQ(wrapper.hostingController->view()->parentWidget(), wrapper.view());
    EXPECT_EQ(wrapper.hostingController->view()->size(), QSize(200, 100));
    EXPECT_EQ(wrapper.childViewControllers().size(), 1u);

    DeclarativeWrapperViewController<QWidget> empty;
    EXPECT_TRUE(empty.view()->children().isEmpty());
}
