#include "Common/UI/CommonNumberFormatter.h"
#include "Common/UI/FinalValueSliderCell.h"
#include "Common/UI/InteractiveToast.h"
#include "Common/UI/ScalableSwitch.h"
#include "Ruvane/MacButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <gtest/gtest.h>
#include <vector>

namespace {

void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w) {
    mouse(w, QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, QPointF(3, 3), Qt::NoButton);
}

} // namespace

TEST(ScalableSwitch, TheHitRectangleIsTheDrawnSwitchScaledAboutItsCentre) {
    const Ruvane::Rect frame(0, 0, 40, 20);
    EXPECT_EQ(ScalableSwitch::scaledHitRect(frame, 0.5), Ruvane::Rect(10, 5, 20, 10));
    EXPECT_EQ(ScalableSwitch::scaledHitRect(frame, 1.5), Ruvane::Rect(-10, -5, 60, 30));
    const Ruvane::Rect small = ScalableSwitch::scaledHitRect(frame, 0.8);
    EXPECT_NEAR(small.x, 4, 1e-9);
    EXPECT_NEAR(small.y, 2, 1e-9);
    EXPECT_NEAR(small.width, 32, 1e-9);
    EXPECT_NEAR(small.height, 16, 1e-9);
}

TEST(ScalableSwitch, ClicksCountOnlyOnTheScaledSwitchAndTheScaleIsAppliedOnce) {
    QWidget parent;
    auto* toggle = new ScalableSwitch(0.5, &parent);
    toggle->setGeometry(100, 50, 40, 20);
    toggle->layoutSubviews();
    EXPECT_EQ(toggle->hitTest(QPointF(120, 60)), toggle);
    EXPECT_EQ(toggle->hitTest(QPointF(102, 52)), nullptr);

    toggle->updateLayer();
    EXPECT_DOUBLE_EQ(toggle->appliedScale(), 0.5);
    toggle->setScaleFactor(0.8);
    toggle->updateLayer();
    EXPECT_DOUBLE_EQ(toggle->appliedScale(), 0.5);
    // The hit rectangle follows the new factor even though the drawing does not.
    EXPECT_EQ(toggle->hitTest(QPointF(106, 54)), toggle);
}

TEST(ScalableSwitch, SpaceTurnsItAsAClickDoesAndTabReachesIt) {
    QWidget parent;
    auto* toggle = new ScalableSwitch(1.0, &parent);
    std::vector<bool> told;
    toggle->onToggle = [&](bool on) { told.push_back(on); };
    EXPECT_TRUE(toggle->focusPolicy() & Qt::TabFocus);
    const auto key = [&](int code, Qt::KeyboardModifiers modifiers, bool repeat) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, QString(), repeat);
        QApplication::sendEvent(toggle, &press);
    };
    key(Qt::Key_Space, Qt::NoModifier, false);
    // A held key turns it once; other keys and chords leave it.
    key(Qt::Key_Space, Qt::NoModifier, true);
    key(Qt::Key_Return, Qt::NoModifier, false);
    key(Qt::Key_Space, Qt::ControlModifier, false);
    EXPECT_TRUE(toggle->isOn());
    key(Qt::Key_Space, Qt::NoModifier, false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST(ScalableSwitch, WithoutADrawnPartNothingIsEverHit) {
    QWidget parent;
    auto* toggle = new ScalableSwitch(0.5, &parent);
    for (QObject* child : toggle->children())
        if (child->isWidgetType())
            delete child;
    EXPECT_EQ(toggle->hitTest(QPointF(20, 10)), nullptr);
    toggle->updateLayer();
    EXPECT_TRUE(toggle->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(FinalValueSliderCell, AReleasedDragReportsItsValueOnce) {
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(200, 24);
    slider.show();
    auto* cell = new FinalValueSliderCell(&slider);
    std::vector<double> ends;
    cell->onEndTracking = [&](double v) { ends.push_back(v); };
    const int y = slider.height() / 2;
    const QRect handle = slider.rect();
    mouse(&slider, QEvent::MouseButtonPress, QPointF(handle.left() + 5, y), Qt::LeftButton);
    mouse(&slider, QEvent::MouseMove, QPointF(100, y), Qt::LeftButton);
    mouse(&slider, QEvent::MouseMove, QPointF(150, y), Qt::LeftButton);
    EXPECT_TRUE(ends.empty());
    mouse(&slider, QEvent::MouseButtonRelease, QPointF(150, y), Qt::NoButton);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], slider.value());
}

TEST(FinalValueSliderCell, ARefusedDragLeavesTheSliderAlone) {
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(200, 24);
    slider.show();
    auto* cell = new FinalValueSliderCell(&slider);
    int asked = 0, ended = 0;
    cell->canTracking = [&] {
        ++asked;
        return false;
    };
    cell->onEndTracking = [&](double) { ++ended; };
    mouse(&slider, QEvent::MouseButtonPress, QPointF(190, 12), Qt::LeftButton);
    mouse(&slider, QEvent::MouseMove, QPointF(195, 12), Qt::LeftButton);
    mouse(&slider, QEvent::MouseButtonRelease, QPointF(195, 12), Qt::NoButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(slider.value(), 0);
}

// The slider's own destructor still sends events (hiding, children going) through the filter.
TEST(FinalValueSliderCell, ASliderBeingDestroyedPassesThroughTheFilter) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->resize(200, 24);
    slider->show();
    auto* cell = new FinalValueSliderCell(slider);
    int ended = 0;
    cell->onEndTracking = [&](double) { ++ended; };
    delete slider;
    EXPECT_EQ(ended, 0);
}

TEST(CommonNumberFormatter, AcceptsAnyText) {
    CommonNumberFormatter formatter;
    for (QString text : {QString("123"), QString("abc"), QString()}) {
        int pos = 0;
        EXPECT_EQ(formatter.validate(text, pos), QValidator::Acceptable);
    }
}

TEST(InteractiveToast, TheActionButtonIsItsTitlePlusTwentyFourWide) {
    for (QString title : {QString("Go"), QString("Reconnect to the device now")}) {
        InteractiveToast toast(
            "The connection dropped.", title, [] {}, [] {});
        toast.resize(toast.sizeHint());
        toast.layoutSubviews();
        EXPECT_EQ(toast.button()->height(), 28);
        const auto layout = InteractiveToast::layoutFor(48, {100, 20}, 57);
        EXPECT_EQ(layout.button.width, 81);
        EXPECT_EQ(layout.width, 20 + 100 + 12 + 81 + 20 + 24 + 12);
        EXPECT_GT(toast.button()->width(), 24);
    }
}

// Once out of its superview nothing holds the toast: after the click has been delivered it is deleted, whichever
// button was clicked.
TEST(InteractiveToast, AClickedToastIsDeleted) {
    for (const bool action : {true, false}) {
        QWidget window;
        window.resize(600, 100);
        QPointer<InteractiveToast> toast = new InteractiveToast(
            "Notice", "Act", [] {}, [] {});
        toast->setParent(&window);
        toast->setGeometry(0, 0, toast->sizeHint().width(), 48);
        window.show();
        click(action ? toast->button() : toast->closeButton());
        ASSERT_TRUE(toast) << "not while its button is still handling the click";
        EXPECT_EQ(toast->parentWidget(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(toast.isNull()) << (action ? "action" : "close");
        delete toast.data();
    }
}

TEST(InteractiveToast, EachButtonRunsItsOwnClosureAndRemovesTheToast) {
    QWidget window;
    window.resize(600, 100);
    std::vector<std::string> ran;
    auto* first = new InteractiveToast(
        "Notice", "Act", [&] { ran.push_back("act"); }, [&] { ran.push_back("close"); });
    first->setParent(&window);
    first->setGeometry(0, 0, first->sizeHint().width(), 48);
    auto* second = new InteractiveToast(
        "Notice", "Act", [&] { ran.push_back("act"); }, [&] { ran.push_back("close"); });
    second->setParent(&window);
    second->setGeometry(0, 50, second->sizeHint().width(), 48);
    window.show();
    click(first->closeButton());
    EXPECT_EQ(ran, std::vector<std::string>{"close"});
    EXPECT_EQ(first->parentWidget(), nullptr);
    click(second->button());
    EXPECT_EQ(ran, (std::vector<std::string>{"close", "act"}));
    EXPECT_EQ(second->parentWidget(), nullptr);
    delete first;
    delete second;
}
