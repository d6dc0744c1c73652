/*
 * Tests pop-ups from their plain input data up to the panel shown over a page. A CommonPopupInput
 * describes the content, a CommonPopup builds a body from it (a custom view or a dialog) and shows
 * it in a panel over the page's window, and hide() animates it away and then runs
 * dismissFinishCallBack. Layout tests call layoutSubviews() directly, while timing tests advance
 * the test loop by hand. The pop-up lets go of its input on hide(), so a late click finds nothing
 * to run.
 */
#include "Common/Popup/CommonDialogView.h"
#include "Common/Popup/CommonPopTopBar.h"
#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Popup/CommonPopupView.h"
#include "Common/Popup/NoActionView.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Resources/Localizable.h"
#include "Ruvane/GeometryQt.h"
#include "Ruvane/MacButton.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Sends press and release straight to the target, so whatever lies over it cannot catch them, and
// both are handled before the call returns. On release no button is held any more, hence NoButton
// as the button state.
void click(QWidget* target) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

std::shared_ptr<CommonPopupInputAction> makeAction(CommonPopupInputActionType type, std::function<void()> run = {}) {
    auto action = std::make_shared<CommonPopupInputAction>();
    action->actionType = type;
    action->action = std::move(run);
    return action;
}

struct CommonPopupPage : testing::Test {
    QWidget window;
    // Declared after window, so this reference is dropped first, while the window its view sits in
    // still exists.
    std::shared_ptr<BaseViewController> page = std::make_shared<BaseViewController>();
    CommonPopupPage() {
        window.resize(800, 600);
        page->view()->setParent(&window);
        page->view()->setGeometry(window.rect());
        window.show();
    }
};

// Maps through any widgets in between, since w need not be a direct child of container.
QRect inContainer(QWidget* container, QWidget* w) {
    return QRect(w->mapTo(container, QPoint(0, 0)), w->size());
}

} // namespace

TEST(CommonPopupInput, AFreshInputIsACentredZoomingCustomBody) {
    CommonPopupInput input;
    EXPECT_EQ(input.type, CommonPopupType::useCustom);
    EXPECT_EQ(input.animationType, CommonPopupPresentAnimationType::defalut);
    EXPECT_FALSE(input.fixPoint);
    EXPECT_FALSE(input.needBackgroundClose);
    EXPECT_FALSE(input.removeCorner);
    EXPECT_TRUE(input.title.isEmpty());
    EXPECT_FALSE(input.customView);

    auto described = std::make_shared<CommonPopupInput>();
    CommonPopupView body(described);
    EXPECT_EQ(body.containerView()->layer().cornerRadius, 8);
    EXPECT_EQ(body.backgroundButton(), nullptr);
    // The background must be almost invisible yet not fully transparent, so its alpha lies above 0
    // and below 0.01.
    EXPECT_LT(body.layer().backgroundColor->alphaF(), 0.01);
    EXPECT_GT(body.layer().backgroundColor->alphaF(), 0);
}

TEST(CommonPopupView, AFixPointHangsOrStandsTheContainerCentredOnIt) {
    using F = CommonPopupFixType;
    const Ruvane::Size body{400, 300}, content{120, 60};
    // Frames count y upwards. The container is 120 wide, so x = 100 - 60 = 40; bottom puts it
    // under the point, y = 40 - 60 = -20, with no clamping to the body, and top puts it above, y =
    // 40. Without a point it is centred: (400 - 120) / 2 = 140 and (300 - 60) / 2 = 120.
    EXPECT_EQ(CommonPopupView::containerFrame(body, content, QPointF(100, 40), F::bottom),
              Ruvane::Rect(40, -20, 120, 60));
    EXPECT_EQ(CommonPopupView::containerFrame(body, content, QPointF(100, 40), F::top), Ruvane::Rect(40, 40, 120, 60));
    EXPECT_EQ(CommonPopupView::containerFrame(body, content, std::nullopt, F::top), Ruvane::Rect(140, 120, 120, 60));

    auto input = std::make_shared<CommonPopupInput>();
    auto* menu = new QWidget;
    menu->resize(120, 60);
    input->customView = menu;
    // No fix type is set, and the default hangs the menu below the point: it spans 180 to 240
    // counted upwards.
    input->fixPoint = QPointF(100, 240);
    input->removeCorner = true;
    CommonPopupView view(input);
    view.resize(400, 300);
    view.layoutSubviews();
    // Top edge 240 points above the bottom: 60 from the top in the view's own coordinates.
    EXPECT_EQ(view.containerView()->geometry(), QRect(40, 60, 120, 60));
    EXPECT_EQ(menu->parentWidget(), view.containerView());
    EXPECT_EQ(view.containerView()->layer().cornerRadius, 0);
    EXPECT_EQ(view.layer().cornerRadius, 8);
}

TEST(CommonPopupView, TheBackgroundButtonRunsTheCloseActionOnly) {
    auto input = std::make_shared<CommonPopupInput>();
    int closes = 0;
    input->needBackgroundClose = true;
    input->backgroundCloseAction = [&] { ++closes; };
    QWidget window;
    window.resize(300, 200);
    auto* body = new CommonPopupView(input);
    body->setParent(&window);
    body->setGeometry(window.rect());
    window.show();
    ASSERT_NE(body->backgroundButton(), nullptr);
    EXPECT_EQ(body->backgroundButton()->geometry(), body->rect());
    click(body->backgroundButton());
    EXPECT_EQ(closes, 1);
}

TEST(CommonDialogView, ActionsRunFromTheRightEdgeLeftwards) {
    // The card is 400 wide with 20 at each side and 12 between buttons, so each is (360 - 12) / 2
    // = 174 wide. The first starts at 400 - 20 - 174 = 206, the second at 206 - 12 - 174 = 20.
    // Their y is 32 for the title bar, 20, the text's 18 and 20 again, 90 in all; without text it
    // is 32 + 20 = 52.
    const auto layout = CommonDialogView::layoutFor(18.0, 2);
    EXPECT_EQ(layout.buttons[0], Ruvane::Rect(206, 90, 174, 32));
    EXPECT_EQ(layout.buttons[1], Ruvane::Rect(20, 90, 174, 32));
    EXPECT_EQ(layout.card.height, 32 + 20 + 18 + 20 + 32 + 20);
    const auto bare = CommonDialogView::layoutFor(std::nullopt, 1);
    EXPECT_EQ(bare.buttons[0].y, 52);

    auto input = std::make_shared<CommonPopupInput>();
    input->type = CommonPopupType::useDialog;
    input->title = "Delete";
    input->subTitle = QString("This cannot be undone.");
    input->actionList =
        std::vector{makeAction(CommonPopupInputActionType::cancel), makeAction(CommonPopupInputActionType::confrim)};
    CommonDialogView dialog(input);
    dialog.resize(800, 600);
    dialog.layoutSubviews();
    ASSERT_EQ(dialog.buttons().size(), 2u);
    auto* card = dialog.containerView();
    EXPECT_EQ(card->width(), 400);
    const QRect cancel = inContainer(card, dialog.buttons()[0]);
    const QRect confirm = inContainer(card, dialog.buttons()[1]);
    // QRect::right() is one less than the true edge, hence the + 1.
    EXPECT_EQ(cancel.right() + 1, 380);
    EXPECT_EQ(confirm.right() + 1 + 12, cancel.left());
    EXPECT_EQ(cancel.size(), QSize(174, 32));
    // The dialog is never shown here, so the test itself has the buttons update before their
    // titles are read. With no actionTitle they take the localized no and yes.
    dialog.buttons()[0]->updateAppearance();
    dialog.buttons()[1]->updateAppearance();
    EXPECT_EQ(dialog.buttons()[0]->attributedTitle().string(), QString::fromStdString(Localizable::Alert::no()));
    EXPECT_EQ(dialog.buttons()[1]->attributedTitle().string(), QString::fromStdString(Localizable::Alert::yes()));
    EXPECT_EQ(dialog.titleBar()->title()->stringValue(), "Delete");
    // isVisibleTo tells whether the view was hidden on purpose, which isVisible could not, as the
    // dialog is not on screen.
    EXPECT_FALSE(dialog.titleBar()->standardView()->isVisibleTo(dialog.titleBar()));
}

TEST(CommonDialogView, WithoutTextTheButtonsHangUnderTheTitleBar) {
    auto input = std::make_shared<CommonPopupInput>();
    input->type = CommonPopupType::useDialog;
    input->actionList = std::vector{makeAction(CommonPopupInputActionType::confrim)};
    input->actionList->front()->actionTitle = QString("Got it");
    CommonDialogView dialog(input);
    dialog.resize(800, 600);
    dialog.layoutSubviews();
    EXPECT_EQ(dialog.textLabel(), nullptr);
    EXPECT_EQ(inContainer(dialog.containerView(), dialog.buttons()[0]).y(), 52);
    dialog.buttons()[0]->updateAppearance();
    EXPECT_EQ(dialog.buttons()[0]->attributedTitle().string(), "Got it");
}

TEST_F(CommonPopupPage, ADialogButtonRunsOnlyItsActionAndTheDialogStays) {
    auto input = std::make_shared<CommonPopupInput>();
    input->type = CommonPopupType::useDialog;
    std::vector<std::string> ran;
    input->actionList = std::vector{makeAction(CommonPopupInputActionType::cancel, [&] { ran.push_back("no"); }),
                                    makeAction(CommonPopupInputActionType::confrim, [&] { ran.push_back("yes"); })};
    auto popup = std::make_unique<CommonPopup>(input);
    popup->show(*page);
    testLoop().advance(0.3);
    auto* dialog = dynamic_cast<CommonDialogView*>(popup->containerViewVC()->body());
    ASSERT_NE(dialog, nullptr);
    click(dialog->buttons()[1]);
    EXPECT_EQ(ran, std::vector<std::string>{"yes"});
    // Running an action does not close the pop-up by itself, so an action that should close it
    // must do so.
    EXPECT_TRUE(popup->modalPanel()->isVisible());
}

TEST_F(CommonPopupPage, HideClosesThePanelAndRunsTheCallbackOnceWhenTheDismissalEnds) {
    auto input = std::make_shared<CommonPopupInput>();
    auto* content = new QWidget;
    content->resize(200, 100);
    input->customView = content;
    int finished = 0, appeared = 0;
    auto popup = std::make_unique<CommonPopup>(input);
    popup->dismissFinishCallBack = [&] { ++finished; };
    popup->viewDidAppearCallBack = [&] { ++appeared; };
    popup->show(*page);
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(popup->modalPanel()->attachedWindow(), &window);
    EXPECT_EQ(popup->modalPanel()->geometry(), window.rect());
    EXPECT_TRUE(popup->modalPanel()->hasFocus() || popup->modalPanel()->isAncestorOf(QApplication::focusWidget()) ||
                popup->modalPanel()->isVisible());

    std::weak_ptr<CommonPopupInput> weakInput = input;
    // With the test's own reference gone the pop-up holds the input alone, and hide() drops it at
    // once, not when the animation ends.
    input.reset();
    popup->hide();
    EXPECT_TRUE(weakInput.expired());
    // The dismissal takes 0.2 s: nothing after 0.19, done by 0.21, and no second call a second
    // later.
    testLoop().advance(0.19);
    EXPECT_EQ(finished, 0);
    testLoop().advance(0.02);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(popup->modalPanel()->isVisible());
    EXPECT_EQ(popup->modalPanel()->attachedWindow(), nullptr);
    testLoop().advance(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(CommonPopupPage, AFadingPopupFadesForThreeTenthsWithoutScaling) {
    auto input = std::make_shared<CommonPopupInput>();
    input->animationType = CommonPopupPresentAnimationType::alpha;
    auto* content = new QWidget;
    content->resize(200, 100);
    input->customView = content;
    auto popup = std::make_unique<CommonPopup>(input);
    popup->show(*page);
    auto* container = popup->containerViewVC()->containerView();
    // Half of 0.3 s gives half opacity, within 0.05, while the scale is already 1.
    testLoop().advance(0.15);
    EXPECT_NEAR(container->layerEffect()->presentedOpacity(), 0.5, 0.05);
    EXPECT_DOUBLE_EQ(container->layerEffect()->presentedScale(), 1);
    testLoop().advance(0.15);
    EXPECT_DOUBLE_EQ(container->layerEffect()->presentedOpacity(), 1);
}

TEST_F(CommonPopupPage, AZoomingPopupGrowsFromAFifth) {
    auto input = std::make_shared<CommonPopupInput>();
    auto* content = new QWidget;
    content->resize(200, 100);
    input->customView = content;
    auto popup = std::make_unique<CommonPopup>(input);
    popup->show(*page);
    auto* container = popup->containerViewVC()->containerView();
    // The scale is at its start, 0.2, as soon as show() returns and reaches 1 after 0.2 s.
    EXPECT_NEAR(container->layerEffect()->presentedScale(), 0.2, 1e-9);
    testLoop().advance(0.2);
    EXPECT_DOUBLE_EQ(container->layerEffect()->presentedScale(), 1);
}

TEST_F(CommonPopupPage, AfterHideAClickFindsNoInputAndDoesNothing) {
    auto input = std::make_shared<CommonPopupInput>();
    input->type = CommonPopupType::useDialog;
    int ran = 0;
    input->actionList = std::vector{makeAction(CommonPopupInputActionType::confrim, [&] { ++ran; })};
    auto popup = std::make_unique<CommonPopup>(input);
    popup->show(*page);
    auto* dialog = dynamic_cast<CommonDialogView*>(popup->containerViewVC()->body());
    Ruvane::MacButton* button = dialog->buttons()[0];
    input.reset();
    popup->hide();
    // Called directly with a button pointer kept from before hide(), while the dismissal is still
    // running. The test has dropped its reference too, so the input is gone and there is no action
    // to find.
    dialog->clickButton(button);
    EXPECT_EQ(ran, 0);
}

TEST_F(CommonPopupPage, CloseEnclosingClosesThePopupHoldingAView) {
    auto input = std::make_shared<CommonPopupInput>();
    auto* content = new QWidget;
    content->resize(200, 100);
    auto* inner = new QWidget(content);
    input->customView = content;
    int finished = 0;
    auto popup = std::make_unique<CommonPopup>(input);
    popup->dismissFinishCallBack = [&] { ++finished; };
    popup->show(*page);
    CommonPopup::closeEnclosing(inner);
    // The test still holds input, so expired() shows that the controller's own weak reference was
    // cleared, not that the object died.
    EXPECT_TRUE(popup->containerViewVC()->input.expired());
    testLoop().advance(0.2);
    EXPECT_EQ(finished, 1);
    // The page's view lies in no pop-up, and the call must cope with that.
    CommonPopup::closeEnclosing(page->view());
}

TEST_F(CommonPopupPage, AnOwnersFieldIsLetGoAfterTheDismissalAndOnlyWhileItHoldsThePopup) {
    struct Owner {
        std::shared_ptr<CommonPopup> popup;
    };
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Owner> weakOwner = owner;
    // Finds the owner's field at the time it is needed. Holding the owner weakly stops the
    // callback from keeping it alive, and null says that the owner is gone.
    const auto field = [weakOwner]() -> std::shared_ptr<CommonPopup>* {
        auto self = weakOwner.lock();
        return self ? &self->popup : nullptr;
    };
    const auto showOne = [&] {
        auto input = std::make_shared<CommonPopupInput>();
        input->customView = new QWidget;
        owner->popup = std::make_shared<CommonPopup>(input);
        owner->popup->dismissFinishCallBack = CommonPopup::releaseWhenDismissed(owner->popup, field);
        owner->popup->show(*page);
        testLoop().advance(0.3);
        return owner->popup;
    };
    // Whether the pop-up was still alive when its owner's callback had returned.
    const auto watch = [](const std::shared_ptr<CommonPopup>& popup, std::vector<bool>& alive) {
        std::weak_ptr<CommonPopup> weak = popup;
        auto ownerCallBack = popup->dismissFinishCallBack;
        popup->dismissFinishCallBack = [weak, ownerCallBack, &alive] {
            // Everything the closure needs is copied to locals first, since run() may release the
            // pop-up and with it the function object being executed.
            auto* seen = &alive;
            auto kept = weak;
            auto run = ownerCallBack;
            run();
            seen->push_back(!kept.expired());
        };
    };

    std::vector<bool> alive;
    std::weak_ptr<CommonPopup> first = showOne();
    watch(first.lock(), alive);
    owner->popup->hide();
    testLoop().advance(0.2);
    // The pop-up must outlive its own callback and be released only after that, yet within the
    // same advance.
    EXPECT_EQ(alive, std::vector<bool>{true});
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(owner->popup, nullptr);

    // A pop-up shown while the previous one was still closing stays with its owner.
    auto closing = showOne();
    closing->hide();
    // The 0.3 s spent in here also cover the 0.2 s dismissal of the previous pop-up. Its callback
    // finds another pop-up in the field and leaves it.
    auto next = showOne();
    testLoop().advance(0.2);
    EXPECT_EQ(owner->popup, next);

    // An owner gone before the dismissal ends is not reached.
    next->hide();
    owner.reset();
    testLoop().advance(0.2);
    // Only the local variable is left, so neither the owner nor a callback still holds the pop-up.
    EXPECT_EQ(next.use_count(), 1);
}

TEST(CommonPopup, OverAViewOutsideAWindowThePanelSitsAtTheScreenOrigin) {
    auto page = std::make_shared<BaseViewController>();
    page->view()->resize(300, 200);
    auto input = std::make_shared<CommonPopupInput>();
    CommonPopup popup(input);
    popup.show(*page);
    EXPECT_EQ(popup.containerWindow(), nullptr);
    EXPECT_TRUE(popup.modalPanel()->isWindow());
    EXPECT_EQ(popup.modalPanel()->geometry(), QRect(0, 0, 300, 200));
    popup.hide();
    testLoop().advance(0.2);
}

TEST(NoActionView, SwallowsOnlyThePrimaryPress) {
    QWidget parent;
    auto* view = new NoActionView(&parent);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &left);
    EXPECT_TRUE(left.isAccepted());
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &right);
    // Qt offers an ignored press to the parent, and a plain QWidget ignores it too, so the event
    // stays unaccepted.
    EXPECT_FALSE(right.isAccepted());
    int hooked = 0;
    view->setLayer = [&](Ruvane::View&) { ++hooked; };
    view->updateLayer();
    EXPECT_EQ(hooked, 1);
}
