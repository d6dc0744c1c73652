/*
 * Sends made-up focus, key, wheel and enter events straight to scrollers, scroll areas, a shadow
 * line and text fields, then reads the state they expose and, for some, the pixels they paint.
 * Small helpers build the events and an overlong content widget. The text field tests follow a
 * pass from focus through typing to Return or leaving, and record the onFocusChange calls in a
 * vector to check their order. Fades and the blinking insertion point are moved on with
 * testLoop().advance().
 */
#include "Common/UI/AutoHideShadowLine.h"
#include "Common/UI/CommonTextFiled.h"
#include "Common/UI/HiddenScroller.h"
#include "Common/UI/HoverScroller.h"
#include "Common/UI/NoScrollWheelView.h"
#include "Common/UI/NoScrollerScrollView.h"
#include "Common/UI/TransparentScroller.h"
#include "Resources/ColorAssets.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Returned without a parent: the scroll area that receives it through setWidget() becomes its
// owner. At 2000 high it overflows the 200 high areas used here.
QWidget* tallContent() {
    auto* content = new QWidget;
    content->resize(200, 2000);
    return content;
}

// Delivers only the event. The application's focus widget does not change, so hasFocus() does not
// follow it.
void focus(QWidget* w, bool in) {
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &e);
}

// The key code is the same for any text; a line edit inserts the event's text, so "w" arrives as
// "w".
void type(QWidget* w, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void wheel(QWidget* w) {
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(HiddenScroller, TakesNoRoom) {
    QScrollArea area;
    area.setHorizontalScrollBar(new HiddenScroller(Qt::Horizontal));
    // Forced on, so the bar cannot take no room merely by being left out. The viewport and both
    // frame edges must still fill the whole 200.
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    content->resize(2000, 100);
    area.setWidget(content);
    area.resize(300, 200);
    area.show();
    EXPECT_EQ(area.horizontalScrollBar()->sizeHint().height(), 0);
    EXPECT_EQ(area.viewport()->height() + 2 * area.frameWidth(), 200);
}

TEST(OverlayScroller, TheKnobIsEightPointsWideFourIn) {
    // A 12 wide slot loses 4 on its leading side, which leaves a knob 8 wide; position and length
    // along the track stay as they were.
    EXPECT_EQ(OverlayScroller::drawnKnob(QRectF(0, 30, 12, 50), Qt::Vertical), QRectF(4, 30, 8, 50));
    HoverScroller hover;
    EXPECT_EQ(hover.sizeHint().width(), 12);
    TransparentScroller transparent;
    // In its default placement this scroller asks for the same width as a plain scroll bar.
    EXPECT_EQ(transparent.sizeHint().width(), QScrollBar(Qt::Vertical).sizeHint().width());
}

TEST(OverlayScroller, BrightensOverThreeTenthsAndIgnoresARepeatedEnter) {
    HoverScroller scroller;
    EXPECT_EQ(scroller.alphaValue(), 0.5);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&scroller, &enter);
    EXPECT_TRUE(scroller.isHovering());
    testLoop().advance(0.15);
    // If the second enter restarted the fade, it would be only halfway after the next 0.15.
    // Reaching 1.0 shows that the first fade ran on for its 0.3.
    QApplication::sendEvent(&scroller, &enter);
    testLoop().advance(0.15);
    EXPECT_EQ(scroller.alphaValue(), 1.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&scroller, &leave);
    testLoop().advance(0.3);
    EXPECT_EQ(scroller.alphaValue(), 0.5);
    EXPECT_FALSE(scroller.isHovering());
}

TEST(NoScrollerScrollView, HidesItsScrollersButStillScrolls) {
    NoScrollerScrollView area;
    area.setWidget(tallContent());
    area.resize(300, 200);
    area.show();
    // The bar is out of sight but keeps its range and value, which the wheel then moves.
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    wheel(area.viewport());
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

TEST(NoScrollWheelView, LetsThePointerThroughButScrollsWhenAskedDirectly) {
    NoScrollWheelView area;
    area.setWidget(tallContent());
    area.resize(300, 200);
    area.show();
    // This attribute affects how Qt picks the widget under the pointer. An event sent directly to
    // the viewport skips that choice and still scrolls.
    EXPECT_TRUE(area.testAttribute(Qt::WA_TransparentForMouseEvents));
    wheel(area.viewport());
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
}

TEST(AutoHideShadowLine, ShowsOnlyWhileScrolledAwayFromTheTop) {
    QScrollArea area;
    area.setWidget(tallContent());
    area.resize(300, 200);
    AutoHideShadowLine line;
    EXPECT_TRUE(line.isHidden());
    // The scroll view has to be set before observing starts, since that is where the line finds
    // what to watch. One step off the top is enough to show it.
    line.scrollView = &area;
    line.observeBoundsChanges();
    area.verticalScrollBar()->setValue(1);
    EXPECT_FALSE(line.isHidden());
    area.verticalScrollBar()->setValue(0);
    EXPECT_TRUE(line.isHidden());
}

TEST(CommonTextFiled, FocusWithoutTypingKeepsTheRestingBackground) {
    CommonTextFiled field;
    std::vector<bool> seen;
    field.onFocusChange = [&](bool f) { seen.push_back(f); };
    EXPECT_EQ(field.backgroundColor(), Colors::N600.color());
    EXPECT_EQ(field.textColor(), Colors::N200.color());
    focus(&field, true);
    EXPECT_EQ(field.backgroundColor(), Colors::N600.color());
    focus(&field, false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(field.backgroundColor(), Colors::N600.color());
}

TEST(CommonTextFiled, TypingShadesTheFieldUntilEditingEnds) {
    QWidget window;
    auto* field = new CommonTextFiled(&window);
    window.show();
    focus(field, true);
    type(field, "a");
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(field->backgroundColor(), Colors::N400.color());
    // Return ends the pass without a focus event, so the resting colours must come back while the
    // field is still in use.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    EXPECT_EQ(field->backgroundColor(), Colors::N600.color());
    EXPECT_EQ(field->textColor(), Colors::N200.color());
}

TEST(CommonTextFiled, ReturnEndsAPassAndTheNextOneShadesAndReportsAgain) {
    QWidget window;
    auto* field = new CommonTextFiled(&window);
    window.show();
    std::vector<bool> seen;
    field->onFocusChange = [&](bool f) { seen.push_back(f); };
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Each step: what happens, then the background and the closure calls so far.
    struct Step {
        std::function<void()> act;
        QColor background;
        std::vector<bool> seen;
    };
    // The steps build on each other and the expected calls add up from the start. Return adds
    // false and then true, because it ends one pass and begins the next with the field still
    // focused; leaving afterwards adds a single false.
    const std::vector<Step> steps = {
        {[&] { focus(field, true); }, Colors::N600.color(), {true}},
        {[&] { type(field, "a"); }, Colors::N400.color(), {true}},
        {[&] { QApplication::sendEvent(field, const_cast<QKeyEvent*>(&enter)); },
         Colors::N600.color(),
         {true, false, true}},
        // Still in the field: typing shades it again, leaving reports the end.
        {[&] { type(field, "b"); }, Colors::N400.color(), {true, false, true}},
        {[&] { focus(field, false); }, Colors::N600.color(), {true, false, true, false}},
        // Return then leaving without typing: the end of each pass is reported once.
        {[&] { focus(field, true); }, Colors::N600.color(), {true, false, true, false, true}},
        {[&] { QApplication::sendEvent(field, const_cast<QKeyEvent*>(&enter)); },
         Colors::N600.color(),
         {true, false, true, false, true, false, true}},
        {[&] { focus(field, false); }, Colors::N600.color(), {true, false, true, false, true, false, true, false}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].act();
        EXPECT_EQ(field->backgroundColor(), steps[i].background) << i;
        EXPECT_EQ(seen, steps[i].seen) << i;
    }
    // Return neither clears nor replaces the text, so the second pass appends to the first.
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->textColor(), Colors::N200.color());
}

TEST(CommonTextFiled, TheInsertionPointIsDrawnInThePrimaryColourAndBlinks) {
    QWidget window;
    auto* field = new CommonTextFiled(&window);
    field->resize(160, 30);
    window.show();
    EXPECT_EQ(field->insertionPointColor(), Colors::color_primary_normal.color());
    EXPECT_FALSE(field->isInsertionPointShown());
    focus(field, true);
    type(field, "w");
    ASSERT_TRUE(field->isInsertionPointShown());
    const QRect at = field->insertionPointRect();
    // Samples the left edge of the insertion point, not its horizontal centre, so that even a line
    // one pixel wide is hit.
    const QPoint middle(at.x(), at.center().y());
    EXPECT_EQ(field->grab().toImage().pixelColor(middle), Colors::color_primary_normal.color());
    // Half the flash time later it is off, then on again; leaving the field hides it.
    const double half = QGuiApplication::styleHints()->cursorFlashTime() / 2000.0;
    if (half > 0) {
        testLoop().advance(half);
        EXPECT_FALSE(field->isInsertionPointShown());
        // The pixel is checked along with the flag, so a change of state that never reached the
        // screen would fail.
        EXPECT_NE(field->grab().toImage().pixelColor(middle), Colors::color_primary_normal.color());
        testLoop().advance(half);
        EXPECT_TRUE(field->isInsertionPointShown());
    }
    focus(field, false);
    EXPECT_FALSE(field->isInsertionPointShown());
    EXPECT_NE(field->grab().toImage().pixelColor(middle), Colors::color_primary_normal.color());
}

TEST(CommonSearchTextFiled, OnlyReportsFocus) {
    CommonSearchTextFiled field;
    EXPECT_EQ(field.insertionPointColor(), Colors::color_primary_normal.color());
    // Taken before any event, to show that typing in this field does not change its base colour as
    // it shades the other one.
    const QPalette before = field.palette();
    std::vector<bool> seen;
    field.onFocusChange = [&](bool f) { seen.push_back(f); };
    focus(&field, true);
    type(&field, "x");
    focus(&field, false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(field.palette().color(QPalette::Base), before.color(QPalette::Base));
}

TEST(CommonTextFiled, PaintsItsBackgroundColour) {
    CommonTextFiled field;
    field.resize(120, 30);
    // grab() renders the widget although it was never shown. The sampled point lies near the
    // corner, and the field is empty.
    const QImage resting = field.grab().toImage();
    EXPECT_EQ(resting.pixelColor(3, 3), Colors::N600.color());
}

namespace {

// A transparent scroller placed over the content takes none of its width.
TEST(OverlayScroller, TheTransparentScrollerOverTheContentTakesNoRoom) {
    QScrollArea area;
    // Without a frame the viewport can be exactly as wide as the area, so any difference would be
    // room taken by the scroller.
    area.setFrameShape(QFrame::NoFrame);
    area.setVerticalScrollBar(new TransparentScroller(Qt::Vertical, TransparentScroller::Placement::overContent));
    area.setWidget(tallContent());
    area.resize(300, 200);
    area.show();
    QApplication::processEvents();
    ASSERT_GT(area.verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(area.viewport()->width(), area.width());
    // The bar need not be a direct child of the area, so its position is mapped into the area's
    // coordinates. QRect::right() is the last column inside, 299 for a width of 300.
    const QRect bar(area.verticalScrollBar()->mapTo(&area, QPoint(0, 0)), area.verticalScrollBar()->size());
    EXPECT_EQ(bar.right(), area.width() - 1);
    EXPECT_TRUE(area.viewport()->geometry().contains(bar.center())) << "over the content";
}

} // namespace
