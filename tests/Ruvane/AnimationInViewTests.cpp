// A repeating animation drawn in a view runs its frames only while the view can be seen, whatever hides it, and
// takes them up again when the view is drawn again.
#include "Ruvane/Animation.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Window {
    QWidget window;
    QWidget* parent = new QWidget(&window);
    QWidget* view = new QWidget(parent);

    Window() {
        window.resize(200, 200);
        parent->setGeometry(0, 0, 200, 100);
        view->setGeometry(10, 10, 20, 20);
        window.show();
        QApplication::processEvents();
    }
};

struct HidingCase {
    const char* how;
    std::function<void(Window&)> hide;
    std::function<void(Window&)> show;
};

const HidingCase kCases[] = {
    {"hidden itself", [](Window& w) { w.view->hide(); }, [](Window& w) { w.view->show(); }},
    {"its parent hidden", [](Window& w) { w.parent->hide(); }, [](Window& w) { w.parent->show(); }},
    {"slid out of its parent", [](Window& w) { w.view->move(10, -40); }, [](Window& w) { w.view->move(10, 10); }},
    {"covered by a sibling",
     [](Window& w) {
         auto* cover = new QWidget(w.parent);
         cover->setObjectName("cover");
         cover->setAutoFillBackground(true);
         cover->setGeometry(0, 0, 200, 100);
         cover->show();
     },
     [](Window& w) { delete w.parent->findChild<QWidget*>("cover"); }},
    {"its window minimised", [](Window& w) { w.window.showMinimized(); }, [](Window& w) { w.window.showNormal(); }},
    {"its window hidden", [](Window& w) { w.window.hide(); }, [](Window& w) { w.window.show(); }},
};

TEST(AnimationInView, NoFrameRunsWhileTheViewCannotBeSeenAndFramesComeBackWhenItIsDrawn) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.how);
        Window w;
        int frames = 0;
        auto turn = Ruvane::Animation::repeating(1.0, Ruvane::Timing::linear, {[&](double) { ++frames; }});
        turn->drawsIn(w.view);
        testLoop().advance(0.5);
        EXPECT_GT(frames, 20);

        c.hide(w);
        QApplication::processEvents();
        // The frame that finds it unseen, and the tick its stopped timer had already set.
        testLoop().advance(2 * Ruvane::Animation::kFrameInterval);
        frames = 0;
        EXPECT_EQ(testLoop().advance(2), 0u) << "frames still fall due";
        EXPECT_EQ(frames, 0);
        EXPECT_TRUE(turn->isRunning());

        c.show(w);
        w.view->update();
        QApplication::processEvents();
        testLoop().advance(0.5);
        EXPECT_GT(frames, 20);
        turn->cancel();
    }
}

TEST(AnimationInView, ARepeatingAnimationWhoseViewIsGoneStops) {
    auto* view = new QWidget;
    view->show();
    QApplication::processEvents();
    auto turn = Ruvane::Animation::repeating(1.0, Ruvane::Timing::linear, {[](double) {}});
    turn->drawsIn(view);
    delete view;
    testLoop().advance(2 * Ruvane::Animation::kFrameInterval);
    EXPECT_FALSE(turn->isRunning());
    EXPECT_EQ(testLoop().advance(2), 0u);
}

} // namespace
