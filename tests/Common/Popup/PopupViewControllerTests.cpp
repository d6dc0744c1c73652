/*
 * Presents popup cards over a page and checks their button row, texts, animation and the moment
 * their action handlers run. The fixture builds the page, makes actions that record their titles
 * in one shared list, and presents the popup, so a test only has to click a button, step
 * testLoop() and compare the list. Timing is checked by stepping to just before and just after the
 * expected moment. Every popup goes through one shared panel, so a test that shows two dismisses
 * the first and lets its dismissal finish before presenting the next.
 */
#include "Common/Popup/LayerAnimateView.h"
#include "Common/Popup/PopupPanel.h"
#include "Common/Popup/PopupViewController.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Ruvane/MacButton.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using Style = PopUpActionStyle;

namespace {

// Members are destroyed in reverse order, so the page goes before the window whose child its view
// is.
struct PopupPage : testing::Test {
    QWidget window;
    std::shared_ptr<BaseViewController> page = std::make_shared<BaseViewController>();
    std::vector<std::string> handled;

    PopupPage() {
        window.resize(900, 700);
        page->view()->setParent(&window);
        page->view()->setGeometry(window.rect());
        window.show();
    }

    // The handler keeps a pointer to the fixture and its own copy of the title, so it must not run
    // once the fixture is gone. A style of nullopt makes an unstyled action; dismiss says whether
    // a click also closes the popup.
    std::shared_ptr<PopUpAction> action(const QString& title, std::optional<Style> style, bool dismiss = true) {
        return std::make_shared<PopUpAction>(title, style, dismiss, [this, title](PopUpAction&, Ruvane::MacButton*) {
            handled.push_back(title.toStdString());
        });
    }

    // The actions are set before present(), and tests read the buttons as soon as this returns, so
    // the row has to be built during presentation without a turn of the loop.
    std::shared_ptr<PopupViewController> confirmation(std::vector<std::shared_ptr<PopUpAction>> actions) {
        auto popup = std::make_shared<PopupViewController>("Remove this device?", QString("It leaves your list."),
                                                           std::nullopt, true);
        popup->actions = std::move(actions);
        popup->present(*page);
        return popup;
    }

    // Maps the widget's origin into the card, so expected positions do not depend on nested
    // parents or on where the card lies in the window. The widget must be a descendant of the
    // container view, as mapTo() requires.
    static QRect inCard(const PopupViewController& popup, QWidget* w) {
        return QRect(w->mapTo(popup.containerView(), QPoint(0, 0)), w->size());
    }
};

// Delivers press and release synchronously, so whatever is unchanged right after click() was
// deferred by the popup itself. The release reports NoButton because the held-buttons state no
// longer includes the button just let go.
void click(Ruvane::MacButton* button) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

} // namespace

TEST(PopupButtonRow, LeftEdgesCentreTheRowInTheCard) {
    // The numbers follow from buttons 120 wide with 40 between them. Two take 280, leaving (520 -
    // 280) / 2 = 120 on the left, and the next starts at 120 + 160 = 280.
    EXPECT_EQ(PopupViewController::buttonLefts(520, 2), (std::vector<double>{120, 280}));
    EXPECT_EQ(PopupViewController::buttonLefts(520, 1), (std::vector<double>{200}));
    EXPECT_EQ(PopupViewController::buttonLefts(520, 3), (std::vector<double>{40, 200, 360}));
    // Four buttons need 600, more than the card has, so the row stays centred and starts at (520 -
    // 600) / 2 = -40 rather than being clamped to 0.
    EXPECT_EQ(PopupViewController::buttonLefts(520, 4).front(), -40);
}

// An empty set is refused, and so is a lone cancel, while a lone confirm or unstyled action
// passes. Two actions of the same style are refused, yet three cancels pass, so the equal-style
// rule applies to pairs and not to longer sets.
TEST(PopupButtonRow, OnlyMixedOrLongSetsGetButtons) {
    using V = std::vector<std::optional<Style>>;
    EXPECT_FALSE(PopupViewController::isActionSetValid(V{}));
    EXPECT_FALSE(PopupViewController::isActionSetValid(V{Style::cancel}));
    EXPECT_TRUE(PopupViewController::isActionSetValid(V{Style::confirm}));
    EXPECT_TRUE(PopupViewController::isActionSetValid(V{std::nullopt}));
    EXPECT_FALSE(PopupViewController::isActionSetValid(V{Style::cancel, Style::cancel}));
    EXPECT_FALSE(PopupViewController::isActionSetValid(V{Style::confirm, Style::confirm}));
    EXPECT_FALSE(PopupViewController::isActionSetValid(V{std::nullopt, std::nullopt}));
    EXPECT_TRUE(PopupViewController::isActionSetValid(V{Style::cancel, Style::confirm}));
    EXPECT_TRUE(PopupViewController::isActionSetValid(V{Style::cancel, Style::cancel, Style::cancel}));
}

TEST_F(PopupPage, CancelThenConfirmPlacesASecondaryAndAMainButton) {
    auto popup = confirmation({action("Cancel", Style::cancel), action("Remove", Style::confirm)});
    ASSERT_EQ(popup->actionButtons().size(), 2u);
    EXPECT_NE(dynamic_cast<SecondaryButton*>(popup->actionButtons()[0]), nullptr);
    EXPECT_NE(dynamic_cast<MainButton*>(popup->actionButtons()[1]), nullptr);
    const QRect cancel = inCard(*popup, popup->actionButtons()[0]);
    const QRect confirm = inCard(*popup, popup->actionButtons()[1]);
    EXPECT_EQ(cancel.size(), QSize(120, 40));
    EXPECT_EQ(confirm.size(), QSize(120, 40));
    EXPECT_EQ(cancel.x(), 120);
    EXPECT_EQ(confirm.x(), 280);
    const QRect subtitle = inCard(*popup, popup->subTitleLabel());
    // The row hangs 34 below the subtitle's actual bottom edge, so this holds whatever height the
    // font gives the text.
    EXPECT_EQ(cancel.y(), subtitle.y() + subtitle.height() + 34);
    EXPECT_EQ(popup->containerView()->width(), 520);
    // The card is centred over the page and covered by the shared panel.
    EXPECT_EQ(popup->containerView()->geometry().center().x(), popup->view()->rect().center().x());
    EXPECT_EQ(PopupViewController::sharedPopupPanel()->attachedWindow(), &window);
    EXPECT_EQ(PopupViewController::sharedPopupPanel()->geometry(), window.rect());
}

TEST_F(PopupPage, ALoneConfirmSitsAtTwoHundredAndALoneCancelGetsNoButton) {
    auto single = confirmation({action("OK", Style::confirm)});
    ASSERT_EQ(single->actionButtons().size(), 1u);
    EXPECT_EQ(inCard(*single, single->actionButtons()[0]).x(), 200);
    // The shared panel has to be free before the second popup; one second is well past the 0.2
    // that a dismissal takes.
    single->dismiss();
    testLoop().advance(1);

    auto lone = confirmation({action("Close", Style::cancel)});
    // A lone cancel is a set that isActionSetValid() refuses, so no row is built, but the popup is
    // still presented with its title.
    EXPECT_TRUE(lone->actionButtons().empty());
    EXPECT_NE(lone->titleLabel(), nullptr);
    // Without buttons the title sits 34 points below the card's top edge.
    EXPECT_EQ(inCard(*lone, lone->titleLabel()).y(), 34);
}

TEST_F(PopupPage, ADismissingActionRunsItsHandlerAfterTheDismissalHasStarted) {
    auto popup = confirmation({action("Cancel", Style::cancel), action("Remove", Style::confirm)});
    // Lets the pop-in finish, which takes 0.4 seconds in all, before the click.
    testLoop().advance(0.5);
    click(popup->actionButtons()[1]);
    // The presenter is cleared within the click itself, while the handler is still waiting.
    EXPECT_EQ(popup->presentingViewController(), nullptr);
    EXPECT_TRUE(handled.empty());
    // The steps of 0.14 and 0.02 pin the handler between 0.14 and 0.16 seconds after the click.
    // The last 0.1 reaches 0.26, past the end of the dismissal, when the view has left the panel
    // and the panel is hidden.
    testLoop().advance(0.14);
    EXPECT_TRUE(handled.empty());
    testLoop().advance(0.02);
    EXPECT_EQ(handled, std::vector<std::string>{"Remove"});
    testLoop().advance(0.1);
    EXPECT_EQ(popup->view()->parentWidget(), nullptr);
    EXPECT_FALSE(PopupViewController::sharedPopupPanel()->isVisible());
}

// With dismiss false there is no animation to wait for, but the handler is still deferred: it has
// not run when click() returns, and draining the loop without advancing time is enough to run it.
TEST_F(PopupPage, AKeepingActionRunsOnTheNextTurnAndThePopupStays) {
    auto popup = confirmation({action("Cancel", Style::cancel, false), action("Save", Style::confirm, false)});
    click(popup->actionButtons()[0]);
    EXPECT_TRUE(handled.empty());
    testLoop().drain();
    EXPECT_EQ(handled, std::vector<std::string>{"Cancel"});
    EXPECT_NE(popup->presentingViewController(), nullptr);
}

// A click looks its action up by style, not by position. Both confirm buttons therefore run the
// first confirm action, and "Second" is never recorded. These two actions keep the popup open so
// that the second click still has a button to reach.
TEST_F(PopupPage, ButtonsFindTheirActionByStyle) {
    auto popup = confirmation({action("Cancel", Style::cancel), action("First", Style::confirm, false),
                               action("Second", Style::confirm, false)});
    ASSERT_EQ(popup->actionButtons().size(), 3u);
    click(popup->actionButtons()[1]);
    click(popup->actionButtons()[2]);
    testLoop().drain();
    EXPECT_EQ(handled, (std::vector<std::string>{"First", "First"}));
}

TEST_F(PopupPage, AnUnstyledButtonWithoutACancelActionDoesNothing) {
    auto popup = confirmation({action("Other", std::nullopt), action("Go", Style::confirm, false)});
    click(popup->actionButtons()[0]);
    // One second covers both the next-turn and the delayed path, so an empty list means that no
    // handler was scheduled.
    testLoop().advance(1);
    EXPECT_TRUE(handled.empty());
}

TEST_F(PopupPage, TheAttributedSubtitleWins) {
    auto popup =
        std::make_shared<PopupViewController>("Title", QString("plain"), Ruvane::AttributedString("attributed"), false);
    popup->present(*page);
    EXPECT_EQ(popup->subTitleLabel()->stringValue(), "attributed");
    EXPECT_EQ(popup->closeButton(), nullptr);
}

TEST_F(PopupPage, ACustomViewSizesTheCard) {
    auto* flat = new QWidget;
    flat->resize(240, 0);
    auto zero = std::make_shared<PopupViewController>(flat, false, 34, 34);
    zero->present(*page);
    // A custom view with no height is given 200, while its width of 240 is kept and the card adds
    // 34 on each side.
    EXPECT_EQ(flat->height(), 200);
    EXPECT_EQ(zero->containerView()->width(), 240 + 68);
    zero->dismiss();
    testLoop().advance(1);

    auto* code = new QWidget;
    code->resize(300, 300);
    auto bare = std::make_shared<PopupViewController>(code, true, 0, 0);
    bare->present(*page);
    EXPECT_EQ(bare->containerView()->size(), QSize(300, 300));
    // QRect::topRight() is the last column inside the rectangle, hence the extra -1: a right
    // margin of 10 on a card 300 wide gives x = 289.
    EXPECT_EQ(inCard(*bare, bare->closeButton()).topRight(), QPoint(300 - 10 - 1, 10));
}

TEST_F(PopupPage, AClickOnTheBackdropDoesNothing) {
    auto popup = confirmation({action("Cancel", Style::cancel), action("Remove", Style::confirm)});
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(popup->view(), &press);
    // Accepting the press keeps Qt from passing it on to the parent widgets behind the backdrop.
    EXPECT_TRUE(press.isAccepted());
    testLoop().advance(1);
    EXPECT_NE(popup->presentingViewController(), nullptr);
    EXPECT_TRUE(handled.empty());
}

TEST_F(PopupPage, TheCardPopsInWithAnOvershootAndSettles) {
    auto popup = confirmation({action("OK", Style::confirm)});
    Ruvane::LayerEffect* card = popup->containerView()->layerEffect();
    // frameScale() is already at the overshoot target while presentedScale() is what shows now:
    // the card starts at 1.05 * 0.2 = 0.21 and fully transparent.
    EXPECT_DOUBLE_EQ(card->frameScale(), 1.05);
    EXPECT_NEAR(card->presentedScale(), 1.05 * 0.2, 1e-9);
    EXPECT_NEAR(card->presentedOpacity(), 0, 1e-9);
    testLoop().advance(0.15);
    // Half of the 0.3 second growth has passed. A linear run would be at 1.05 * 0.6 = 0.63,
    // outside the tolerance around 0.656, so the easing curve is checked too.
    EXPECT_NEAR(card->presentedScale(), 1.05 * 0.625, 0.02);
    testLoop().advance(0.15);
    // The settle starts from the overshoot on the laid-out frame.
    EXPECT_DOUBLE_EQ(card->frameScale(), 1);
    EXPECT_NEAR(card->presentedScale(), 1.05, 1e-9);
    testLoop().advance(0.1);
    EXPECT_DOUBLE_EQ(card->presentedScale(), 1);
    EXPECT_DOUBLE_EQ(card->presentedOpacity(), 1);
}

TEST_F(PopupPage, DismissalShrinksAndFadesInOneFifthOfASecond) {
    auto popup = confirmation({action("OK", Style::confirm)});
    testLoop().advance(0.5);
    popup->clickCloseButton();
    Ruvane::LayerEffect* card = popup->containerView()->layerEffect();
    // The scale is 0.2 before any time has passed, but the view must stay in the shared panel
    // until the 0.2 seconds are over.
    EXPECT_DOUBLE_EQ(card->frameScale(), 0.2);
    EXPECT_NEAR(card->presentedScale(), 0.2, 1e-9);
    EXPECT_EQ(popup->view()->parentWidget(), PopupViewController::sharedPopupPanel()->contentViewController()->view());
    testLoop().advance(0.2);
    EXPECT_EQ(popup->view()->parentWidget(), nullptr);
    EXPECT_EQ(PopupViewController::sharedPopupPanel()->attachedWindow(), nullptr);
    // Closing through the close button runs no action handler.
    EXPECT_TRUE(handled.empty());
}
