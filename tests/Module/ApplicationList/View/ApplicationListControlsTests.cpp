// The search field, the sort-order view and the row menu of the application list on Qt.

#include "Common/UI/CustomLabel.h"
#include "Module/ApplicationList/View/ApplicationListMoreMenuView.h"
#include "Module/ApplicationList/View/ApplictaionSearchOrderView.h"
#include "Module/ApplicationList/View/ApplictaionSearchTextField.h"
#include "Resources/ColorAssets.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "tests/Module/ApplicationList/View/RecordingListDelegate.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using Order = ApplicationListOrderType;
using RowState = ApplictaionSearchOrderView::RowState;

namespace {

// The field shares its page with a second QLineEdit, which is there to take the focus away at the
// end. Both closures only append to vectors, so the checks see the number and order of reports as
// well as their values.
TEST(SearchFieldTest, FocusEditsAndTheEndOfEditingReachTheClosures) {
    QWidget page;
    page.resize(300, 40);
    auto* field = new ApplictaionSearchTextField(&page);
    field->setGeometry(10, 5, 200, 24);
    auto* other = new QLineEdit(&page);
    other->setGeometry(220, 5, 60, 24);
    std::vector<QString> inputs;
    std::vector<bool> focus;
    field->inputUpdate = [&](const QString& text) { inputs.push_back(text); };
    field->onFocusChange = [&](bool focused) { focus.push_back(focused); };
    page.show();
    page.activateWindow();
    // Qt delivers focus events only within an active window. Without this wait setFocus() could
    // leave the focus reports empty, so the test stops here if the window never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    // Taking the focus of an empty field changes no text and reports no input.
    field->setFocus();
    EXPECT_EQ(focus, std::vector<bool>{true});
    EXPECT_TRUE(inputs.empty());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(field->insertionPointColor(), Colors::color_login_input_point_color.color());

    // Every edit by the user reports the whole text, down to the empty text that ends a search.
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    // Two keys and two backspaces give four reports, each with the text after that edit. The count
    // of 4 is the baseline for the next check: setText() must leave it as it is.
    EXPECT_EQ(inputs, (std::vector<QString>{"a", "ab", "a", ""}));
    // Text the program sets is not an edit.
    field->setText(QStringLiteral("set"));
    EXPECT_EQ(inputs.size(), 4u);

    // A pop-up taking the keyboard for a while does not end the edit.
    QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
    // The events are built by hand, so no real pop-up has to open. sendEvent() delivers at once,
    // and the vector must still hold just the one true from setFocus(), with neither a false nor a
    // second true.
    QApplication::sendEvent(field, &popupOut);
    QFocusEvent popupIn(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(field, &popupIn);
    EXPECT_EQ(focus, std::vector<bool>{true});

    // Here the focus moves with Qt's default reason, not the pop-up one, so this counts as the end
    // of the edit and reports false.
    other->setFocus();
    EXPECT_EQ(focus, (std::vector<bool>{true, false}));
    EXPECT_EQ(field->textColor(), Colors::B000.color());
}

// Holds a view without a parent and collects the choices it reports. The closure captures the
// fixture, not the view, so `chosen` can still be read after a test has deleted the view.
class OrderViewTest : public testing::Test {
protected:
    void SetUp() override {
        view = new ApplictaionSearchOrderView;
        view->resize(340, ApplictaionSearchOrderView::kHeight);
        view->userSelect = [this](Order order) { chosen.push_back(order); };
        view->show();
    }
    // A test may have deleted the view already. The QPointer is null then, and deleting null does
    // nothing. Draining afterwards runs what is still queued while the fixture's members exist, so
    // nothing is carried into the next test.
    void TearDown() override {
        delete view.data();
        testLoop().drain();
    }
    // Sends the move straight to the view, with no button held, so the position of the real
    // pointer plays no part.
    void move(QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(view, &event);
    }
    // geometry() is in the parent's coordinates, so the result serves as a position in the view.
    // For the row at (4, 4) of size 332 x 32 it is (169, 19).
    [[nodiscard]] QPoint centreOf(const BaseView* row) const { return row->geometry().center(); }

    QPointer<ApplictaionSearchOrderView> view;
    std::vector<Order> chosen;
};

TEST_F(OrderViewTest, APressMovesTheMarkAtOnceAndReportsTheChoiceLater) {
    // The rows fill the view: 4 + 32 + 32 + 4.
    EXPECT_EQ(view->lastOpenBg()->geometry(), QRect(4, 4, 332, 32));
    EXPECT_EQ(view->letterBg()->geometry(), QRect(4, 36, 332, 32));

    // Starting with the mark on the other row makes its move visible: the press below has to hide
    // one check box and show the other.
    view->updateSelection(Order::lastOpenTime);
    EXPECT_FALSE(view->lastOpenCheckBox()->isHidden());
    EXPECT_TRUE(view->letterCheckBox()->isHidden());
    EXPECT_EQ(view->lastOpenTitile()->textColor(), Colors::color_application_list_order_text_hight.color());
    EXPECT_EQ(view->letterTitile()->textColor(), Colors::color_application_list_order_text_nomal.color());

    QTest::mousePress(view, Qt::LeftButton, {}, centreOf(view->letterBg()));
    EXPECT_TRUE(view->lastOpenCheckBox()->isHidden());
    EXPECT_FALSE(view->letterCheckBox()->isHidden());
    EXPECT_EQ(view->rowState(view->letterBg()), RowState::pressed);
    EXPECT_EQ(view->letterBg()->layer().backgroundColor, Colors::color_application_list_order_bg_press.color());
    // The delay is passed in two steps. Just short of it nothing may be reported, and the last
    // hundredth of a second must bring the choice.
    testLoop().advance(ApplictaionSearchOrderView::kSelectDelay - 0.01);
    EXPECT_TRUE(chosen.empty());
    testLoop().advance(0.01);
    EXPECT_EQ(chosen, std::vector<Order>{Order::letter});

    // A press between and around the rows changes nothing.
    for (QPoint outside : {QPoint(1, 1), QPoint(170, 70), QPoint(338, 20)}) {
        QTest::mousePress(view, Qt::LeftButton, {}, outside);
        EXPECT_FALSE(view->letterCheckBox()->isHidden());
    }
    // Choices are reported late, so proving that none was made needs a wait too. The list must
    // still hold the single earlier entry.
    testLoop().advance(1);
    EXPECT_EQ(chosen, std::vector<Order>{Order::letter});
}

TEST_F(OrderViewTest, AChoiceIsDroppedWhenTheViewIsGoneByThen) {
    QTest::mousePress(view, Qt::LeftButton, {}, centreOf(view->lastOpenBg()));
    // The view goes while its choice is still waiting for the delay. The delayed step must notice
    // this and not touch the deleted view.
    delete view.data();
    testLoop().advance(1);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(OrderViewTest, OnlyTheRowUnderThePointerIsHovered) {
    const struct {
        QPoint at;
        RowState lastOpen;
        RowState letter;
    } steps[] = {
        {centreOf(view->lastOpenBg()), RowState::hover, RowState::normal},
        {centreOf(view->letterBg()), RowState::normal, RowState::hover},
        {QPoint(1, 1), RowState::normal, RowState::normal},
    };
    // The steps run in order on one view, so each also checks that the row hovered before is
    // reset. The last point lies in the 4 pixel margin and must clear both rows.
    for (const auto& step : steps) {
        move(step.at);
        EXPECT_EQ(view->rowState(view->lastOpenBg()), step.lastOpen);
        EXPECT_EQ(view->rowState(view->letterBg()), step.letter);
    }
    // The last step left no row hovered, so one is hovered again first. Otherwise the check after
    // the Leave event would hold without the event doing anything.
    move(centreOf(view->letterBg()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    EXPECT_EQ(view->rowState(view->letterBg()), RowState::normal);
    EXPECT_EQ(view->letterBg()->layer().backgroundColor, Colors::color_application_list_order_bg_nomal.color());
}

TEST(RowMenuTest, TheItemsTagIsTheActionForTheRowsPinState) {
    RecordingListDelegate delegate;
    ApplicationListMoreMenuView menu(QString{});
    menu.listDelegate = &delegate;
    const struct {
        bool pinned;
        qint64 tag;
        std::string title;
        const char* call;
    } cases[] = {
        {false, 1, Localizable::Application::settingPinned(), "pin"},
        {true, 2, Localizable::Application::cancelPinned(), "unpin"},
    };
    for (const auto& c : cases) {
        ApplicationItemModel item;
        item.name = "Notes";
        // A pin time of 0 still has to count as pinned: what decides is whether the time is
        // present, not its value. A test for non-zero would give tag 1 here instead of 2.
        if (c.pinned)
            item.pinedAt = 0;
        menu.updateItems(item);
        // The same menu is updated for both cases, so a size of 1 also shows that the earlier item
        // is replaced and not added to.
        ASSERT_EQ(menu.actions().size(), 1);
        QAction* action = menu.actions().front();
        EXPECT_EQ(action->data().toLongLong(), c.tag);
        EXPECT_EQ(action->text().toStdString(), c.title);
        EXPECT_TRUE(action->isEnabled());
        delegate.calls.clear();
        action->trigger();
        EXPECT_EQ(delegate.names(), std::vector<std::string>{c.call});
    }
    // A tag that names no action does nothing.
    delegate.calls.clear();
    menu.actions().front()->setData(qint64(7));
    menu.actions().front()->trigger();
    EXPECT_TRUE(delegate.calls.empty());
}

TEST(RowMenuTest, TheMenuIsAsWideAsItsWidestTitleWithMarginsAndAtLeast100) {
    // The margins add 28 to the widest title: 90 + 28 = 118, while 50 + 28 = 78 is raised to 100.
    // The height is that of the tallest title, 17 for 15 and 17, and has no minimum, so an empty
    // list gives 0.
    EXPECT_EQ(menuSize(std::vector<QSizeF>{}), QSizeF(100, 0));
    EXPECT_EQ(menuSize(std::vector<QSizeF>{{50, 16}}), QSizeF(100, 16));
    EXPECT_EQ(menuSize(std::vector<QSizeF>{{40, 15}, {90, 17}}), QSizeF(118, 17));
}

} // namespace
