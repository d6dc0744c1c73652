#include "Extension/RotatingImageView.h"
#include "Extension/TextFieldShortcuts.h"
#include "Extension/ViewBorder.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ViewBorder, AddsLinesAlongTheEdgesAndRemovesThoseThatStillFit) {
    QWidget view;
    view.resize(100, 40);
    addBorder(view, {RectEdge::all}, Qt::red, 1);
    EXPECT_EQ(borderFrames(view),
              (std::vector<GeometryRect>{{0, 0, 100, 1}, {0, 39, 100, 1}, {0, 0, 1, 40}, {99, 0, 1, 40}}));
    removeBorder(view, {RectEdge::all}, 1);
    EXPECT_TRUE(borderFrames(view).empty());

    addBorder(view, {RectEdge::bottom, RectEdge::left}, Qt::red, 2);
    view.resize(120, 40);
    removeBorder(view, {RectEdge::all}, 2);
    // The left line still matches the new size; the bottom one was placed for the old width.
    EXPECT_EQ(borderFrames(view), (std::vector<GeometryRect>{{0, 38, 100, 2}}));
    addBorder(view, {}, Qt::red, 1);
    EXPECT_EQ(borderFrames(view).size(), 1u);
}

TEST(RotatingImageView, SpinsOnTheDispatchClock) {
    RotatingImageView view;
    view.startInfiniteRotation(1.0, true);
    view.startInfiniteRotation(4.0, false); // ignored while spinning
    EXPECT_TRUE(view.isRotating());
    testLoop().advance(0.25);
    EXPECT_NEAR(view.angle(), 90, 1e-6);
    testLoop().advance(1.0);
    EXPECT_NEAR(view.angle(), 90, 1e-6);
    view.stopInfiniteRotation();
    view.stopInfiniteRotation();
    EXPECT_FALSE(view.isRotating());
    EXPECT_EQ(view.angle(), 0);

    view.startInfiniteRotation(2.0, false);
    testLoop().advance(0.5);
    EXPECT_NEAR(view.angle(), 270, 1e-6);
    view.stopInfiniteRotation();
}

TEST(RotatingImageView, PlainRotationRunsUntilItsOwnerRemovesIt) {
    RotatingImageView view;
    view.startRotation(0.8);
    view.startRotation(5.0);
    testLoop().advance(0.2);
    EXPECT_NEAR(view.angle(), 90, 1e-6);
    EXPECT_TRUE(view.hasRotation());
    view.removeRotation();
    EXPECT_FALSE(view.hasRotation());
    EXPECT_EQ(view.angle(), 0);
}

// The wake-on-LAN ring turns in a window the user may have minimised for the whole count-down.
TEST(RotatingImageView, AWindowThatCannotBeSeenCostsNoFramesAndTheRingTurnsOnWhenShownAgain) {
    struct Case {
        const char* how;
        std::function<void(QWidget&)> hide;
        std::function<void(QWidget&)> show;
    };
    const std::vector<Case> cases{
        {"minimised", [](QWidget& w) { w.showMinimized(); }, [](QWidget& w) { w.showNormal(); }},
        {"hidden", [](QWidget& w) { w.hide(); }, [](QWidget& w) { w.show(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QWidget window;
        window.resize(120, 120);
        auto* ring = new RotatingImageView(&window);
        QPixmap image(40, 40);
        image.fill(Qt::black);
        ring->setPixmap(image);
        ring->setGeometry(40, 40, 40, 40);
        window.show();
        QApplication::processEvents();
        ring->startInfiniteRotation(1.0, true);
        EXPECT_GT(testLoop().advance(0.5), 20u);

        c.hide(window);
        QApplication::processEvents();
        // The frame that finds it unseen, and the tick its stopped timer had already set.
        testLoop().advance(2 * (1.0 / 60.0));
        EXPECT_EQ(testLoop().advance(2), 0u) << "frames still fall due";
        EXPECT_TRUE(ring->isRotating());

        c.show(window);
        ring->update();
        QApplication::processEvents();
        EXPECT_GT(testLoop().advance(0.5), 20u);
        ring->stopInfiniteRotation();
        testLoop().advance(2 * (1.0 / 60.0));
        EXPECT_EQ(testLoop().advance(1), 0u) << "a stopped ring still draws";
    }
}

TEST(TextFieldShortcuts, EscapeEndsEditingAndTheEditingKeysWork) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(QStringLiteral("remote password"));
    auto* other = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(other);
    installTextFieldShortcuts(*field);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    field->deselect();
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    QApplication::sendEvent(field, &selectAll);
    EXPECT_EQ(field->selectedText(), QStringLiteral("remote password"));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(field, &escape);
    EXPECT_FALSE(field->hasFocus());
}

// A field that ends its own edits on Escape (a rename that restores the old name).
class OwnEscape final : public QObject {
public:
    using QObject::QObject;
    int escapes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            ++escapes;
            return true;
        }
        return false;
    }
};

TEST(TextFieldShortcuts, EveryFieldOfTheApplicationTakesThemAndAFieldsOwnEscapeComesFirst) {
    installTextFieldShortcutsEverywhere(*qApp);
    installTextFieldShortcutsEverywhere(*qApp);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* plain = new QLineEdit(QStringLiteral("device name"));
    auto* renaming = new QLineEdit(QStringLiteral("report.txt"));
    auto* readOnly = new QLineEdit(QStringLiteral("fixed"));
    readOnly->setReadOnly(true);
    auto* own = new OwnEscape(renaming);
    renaming->installEventFilter(own);
    for (auto* field : {plain, renaming, readOnly})
        layout->addWidget(field);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);

    const auto press = [](QLineEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        field->setFocus();
        EXPECT_TRUE(field->hasFocus());
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(field, &event);
    };
    plain->deselect();
    press(plain, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(plain->selectedText(), QStringLiteral("device name"));
    press(plain, Qt::Key_Escape);
    EXPECT_FALSE(plain->hasFocus());

    press(renaming, Qt::Key_Escape);
    EXPECT_EQ(own->escapes, 1);
    EXPECT_TRUE(renaming->hasFocus()) << "the field's own Escape decided";

    readOnly->deselect();
    press(readOnly, Qt::Key_Escape);
    EXPECT_TRUE(readOnly->hasFocus()) << "a field that cannot be edited keeps the default handling";
}

} // namespace
