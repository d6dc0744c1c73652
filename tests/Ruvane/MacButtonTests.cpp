#include "Ruvane/MacButton.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Ruvane;
using S = MacButtonState;
using E = MacButtonEvent;

namespace {

QPixmap filled(QColor color, int side = 10) {
    QPixmap p(side, side);
    p.fill(color);
    return p;
}

QColor titleColor(const MacButton& b) {
    const auto& t = b.attributedTitle();
    return t.isEmpty() ? QColor() : t.attributesAt(0).foregroundColor.value_or(QColor());
}

void send(QWidget* target, QEvent::Type type, QPoint pos) {
    const QPointF local(pos);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent event(type, local, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct Window : testing::Test {
    QWidget window;
    MacButton* button = new MacButton(&window);
    std::vector<std::string> calls;
    QObject target;

    Window() {
        window.resize(300, 200);
        button->setGeometry(50, 50, 120, 40);
        window.show();
    }
    void listen(const std::string& name, MacButtonEvent events) {
        button->addTarget(
            &target, [this, name](MacButton&) { calls.push_back(name); }, events);
    }
    void click(QPoint at = {10, 10}) {
        send(button, QEvent::MouseButtonPress, at);
        send(button, QEvent::MouseButtonRelease, at);
    }
};

} // namespace

TEST(MacButton, AStateWithNormalWritesTheNormalVariant) {
    MacButton b;
    b.setTitle("Go", S::normal | S::hover);
    b.setTitleColor(Qt::red, S::normal | S::selected);
    b.setTitle("Never", MacButtonState{});
    EXPECT_EQ(b.appearance(MacButtonVariant::normal).title, QString("Go"));
    EXPECT_EQ(b.appearance(MacButtonVariant::normal).titleColor, QColor(Qt::red));
    EXPECT_FALSE(b.appearance(MacButtonVariant::hover).title);
    EXPECT_FALSE(b.appearance(MacButtonVariant::selected).titleColor);
}

TEST(MacButton, DisablingMakesTheStateExactlyDisable) {
    MacButton b;
    b.setSelected(true);
    b.insertState(S::hover | S::active);
    b.setEnabled(false);
    EXPECT_EQ(b.buttonState(), S::disable);
    b.setEnabled(true);
    EXPECT_EQ(b.buttonState(), S::normal);
    // Still selected, but the normal look shows until selection is set again.
    EXPECT_TRUE(b.isSelected());
}

TEST(MacButton, ANormalTitleAndColourShowInEveryEnabledVariantAndWhiteWithoutColour) {
    MacButton b;
    b.setTitle("Save", S::normal);
    b.setTitleColor(Qt::blue, S::normal);
    for (auto state : {S::normal, S::normal | S::hover, S::normal | S::active, S::selected, S::selected | S::hover}) {
        b.setButtonState(state);
        EXPECT_EQ(b.attributedTitle().string(), "Save");
        EXPECT_EQ(titleColor(b), QColor(Qt::blue));
    }
    MacButton plain;
    plain.setTitle("Save", S::normal);
    plain.updateAppearance();
    EXPECT_EQ(titleColor(plain), QColor(Qt::white));
}

TEST(MacButton, APlainTitleGivesWayToThePerStateOneAtTheFirstLayout) {
    MacButton b;
    b.setPlainTitle("direct");
    b.resize(80, 30);
    b.show();
    EXPECT_EQ(b.attributedTitle().string(), "");
}

TEST(MacButton, SelectedHoverFallsBackToNormalNotSelected) {
    MacButton b;
    b.setTitle("N", S::normal);
    b.setTitle("S", S::selected);
    b.setTitle("SH", S::selected | S::hover);
    b.setSelected(true);
    EXPECT_EQ(b.attributedTitle().string(), "S");
    b.insertState(S::hover);
    EXPECT_EQ(b.attributedTitle().string(), "SH");
    b.insertState(S::active);
    EXPECT_EQ(b.attributedTitle().string(), "N");
}

TEST(MacButton, DisabledImagesAreDimmedOnlyWithoutDisabledArt) {
    MacButton b;
    b.setImage(filled(Qt::red), S::normal, ImagePosition::imageOnly);
    b.setEnabled(false);
    EXPECT_TRUE(b.cell().imageDimsWhenDisabled);
    b.setBackgroundColor(Qt::gray, S::disable);
    b.setEnabled(true);
    b.setEnabled(false);
    EXPECT_FALSE(b.cell().imageDimsWhenDisabled);
    EXPECT_FALSE(b.cell().isEnableCustomDisableTitle);
    b.setTitleColor(Qt::gray, S::disable);
    b.updateAppearance();
    EXPECT_TRUE(b.cell().isEnableCustomDisableTitle);
}

TEST(MacButton, AVariantWithoutImageKeepsTheLastOneWhenNormalHasNone) {
    MacButton b;
    const QPixmap hover = filled(Qt::green);
    b.setImage(hover, S::hover, ImagePosition::imageLeft);
    b.insertState(S::hover);
    ASSERT_TRUE(b.image());
    EXPECT_EQ(b.image()->cacheKey(), hover.cacheKey());
    b.removeState(S::hover);
    ASSERT_TRUE(b.image());
    EXPECT_EQ(b.image()->cacheKey(), hover.cacheKey());
}

TEST(MacButton, BackgroundsClampTheirAlphaAndColoursBecomeOpaqueSwatches) {
    MacButton b;
    b.setBackgroundImage(filled(Qt::red), S::normal, 1.7);
    EXPECT_EQ(b.appearance(MacButtonVariant::normal).backImage->alpha, 1.0);
    b.setBackgroundImage(filled(Qt::red), S::hover, -0.2);
    EXPECT_EQ(b.appearance(MacButtonVariant::hover).backImage->alpha, 0.0);
    b.setBackgroundImage(std::nullopt, S::active, 0.5);
    EXPECT_FALSE(b.appearance(MacButtonVariant::active).backImage);

    b.setBackgroundColor(QColor(0, 0, 255, 128), S::disable);
    const auto& back = *b.appearance(MacButtonVariant::disable).backImage;
    EXPECT_NEAR(back.alpha, 0.5, 0.01);
    EXPECT_EQ(back.image.size(), QSize(1, 1));
    EXPECT_EQ(back.image.toImage().pixelColor(0, 0), QColor(0, 0, 255));
}

TEST(MacButton, HeightFollowsTheTitleOnlyWhenThereIsOne) {
    MacButton b;
    b.resize(100, 10);
    b.updateHeight();
    EXPECT_FALSE(b.heightConstraint().active);
    b.setTitle("Title", S::normal);
    b.updateAppearance();
    b.updateHeight();
    EXPECT_TRUE(b.heightConstraint().active);
    EXPECT_GT(b.heightConstraint().constant, 10);
    b.setImage(filled(Qt::red, 60), S::normal, ImagePosition::imageLeft);
    b.updateAppearance();
    b.updateHeight();
    EXPECT_EQ(b.heightConstraint().constant, 60);
}

TEST_F(Window, ASingleClickFiresAfterThreeTenthsAndADoubleClickAtOnce) {
    listen("click", E::touchDown | E::touchUpInside);
    listen("double", E::doubleClick);
    click();
    EXPECT_TRUE(calls.empty());
    testLoop().advance(0.3);
    EXPECT_EQ(calls, std::vector<std::string>{"click"});

    calls.clear();
    click();
    testLoop().advance(0.1);
    send(button, QEvent::MouseButtonDblClick, {10, 10});
    EXPECT_EQ(calls, std::vector<std::string>{"double"});
    send(button, QEvent::MouseButtonRelease, {10, 10});
    EXPECT_EQ(calls, (std::vector<std::string>{"double", "click"}));
    testLoop().advance(1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Window, PressingMarksActiveAndReleasingInsideHovers) {
    listen("up", E::touchUpInside);
    listen("out", E::touchUpOutside);
    send(button, QEvent::MouseButtonPress, {10, 10});
    EXPECT_TRUE(button->buttonState().contains(S::active));
    EXPECT_TRUE(button->isHighlighted());
    send(button, QEvent::MouseButtonRelease, {10, 10});
    EXPECT_EQ(button->buttonState(), S::normal | S::hover);
    EXPECT_EQ(calls, std::vector<std::string>{"up"});

    calls.clear();
    send(button, QEvent::MouseButtonPress, {10, 10});
    send(button, QEvent::MouseButtonRelease, {200, 10});
    EXPECT_EQ(button->buttonState(), S::normal);
    EXPECT_EQ(calls, std::vector<std::string>{"out"});
}

TEST_F(Window, APressOnASubviewDoesNothing) {
    listen("down", E::touchDown);
    auto* badge = new QWidget(button);
    badge->setGeometry(0, 0, 20, 20);
    badge->show();
    send(button, QEvent::MouseButtonPress, {5, 5});
    EXPECT_FALSE(button->isDownInButton());
    EXPECT_FALSE(button->buttonState().contains(S::active));
    EXPECT_TRUE(calls.empty());
}

TEST_F(Window, AGoneTargetIsSkippedAndARepeatedTargetRunsTwice) {
    auto* shortLived = new QObject;
    button->addTarget(shortLived, [this](MacButton&) { calls.push_back("gone"); });
    listen("twice", E::touchUpInside);
    listen("twice", E::touchUpInside);
    delete shortLived;
    click();
    EXPECT_EQ(calls, (std::vector<std::string>{"twice", "twice"}));
}

// Tab reaches the button and Space, Return or Enter press it as a whole click; a chord, another key or a disabled
// button presses nothing, and a click never takes the keyboard.
TEST_F(Window, TheKeyboardPressesAButtonTheWayAClickDoes) {
    listen("down", E::touchDown);
    listen("up", E::touchUpInside);
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool enabled;
        bool presses;
    };
    const Case cases[] = {
        {Qt::Key_Space, Qt::NoModifier, true, true},        {Qt::Key_Return, Qt::NoModifier, true, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true, true},    {Qt::Key_A, Qt::NoModifier, true, false},
        {Qt::Key_Return, Qt::ControlModifier, true, false}, {Qt::Key_Space, Qt::NoModifier, false, false},
    };
    for (const auto& c : cases) {
        calls.clear();
        button->setEnabled(c.enabled);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(button, &press);
        EXPECT_EQ(calls, c.presses ? (std::vector<std::string>{"down", "up"}) : std::vector<std::string>{})
            << "key " << c.key;
    }
}
