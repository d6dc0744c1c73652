// The chooser page offscreen, driven by real wheel and mouse events: wheel and trackpad steps, dragging the
// overlay, dragging the knob, the knob following the strip, the overlay's threshold and choosing a tile.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/UI/SpinningButton.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceCell.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceControlBar.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceScrollView.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceView.h"
#include "Module/ChooseDevice/ViewController/ChooseMainDeviceViewController.h"
#include "tests/support/DrawnTurn.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <numbers>

namespace {

std::shared_ptr<DeviceModel> device(const std::string& id, bool online) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = "Device " + id;
    d->status = {online ? DeviceStatus::connected : DeviceStatus::disconnected};
    return d;
}

ChooseMainDeviceViewModel::DeviceList devices(int online, int offline) {
    return [online, offline] {
        DataResponse<DevicesResponse> reply;
        for (int i = 0; i < online; ++i)
            reply.data.bindedDevices.push_back(device("on" + std::to_string(i), true));
        for (int i = 0; i < offline; ++i)
            reply.data.bindedDevices.push_back(device("off" + std::to_string(i), false));
        return Promise<DataResponse<DevicesResponse>>::fulfilled(reply);
    };
}

struct Chooser final : ChooseDeviceDelegate {
    std::vector<std::string> chosen;
    void didChooseDevice(const std::shared_ptr<DeviceModel>& d) override { chosen.push_back(d->deviceID); }
};

class ChooseMainDeviceViewTest : public ::testing::Test {
protected:
    void open(int online, int offline) {
        page = std::make_shared<ChooseMainDeviceViewController>(devices(online, offline));
        page->delegate = chooser;
        page->view()->resize(900, 700);
        page->view()->show();
        testLoop().drain();
        view()->layoutSubtreeIfNeeded();
    }
    ChooseMainDeviceView* view() const { return page->chooseView(); }
    ChooseMainDeviceControlBar* bar() const { return view()->scrollView()->controlBar(); }

    // The widget under a point of the chooser gets the event, as the window system would deliver it.
    static QWidget* under(QWidget* root, QPoint at) {
        QWidget* child = root->childAt(at);
        return child ? child : root;
    }
    // Over the strip and the overlay, neither of which takes wheel events; Qt hands a wheel event that was not
    // spontaneous to its receiver only, so it goes where a real one ends up.
    void wheel(QPoint angle, QPoint pixel = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        const QPointF at(450, 400);
        QWheelEvent event(at, view()->mapToGlobal(at), pixel, angle, Qt::NoButton, Qt::NoModifier, phase, false);
        QApplication::sendEvent(view(), &event);
        EXPECT_TRUE(event.isAccepted());
    }
    static void mouse(QWidget* target, QEvent::Type type, QPointF local, Qt::MouseButtons buttons) {
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void drag(QWidget* target, double fromX, double toX, double y) {
        mouse(target, QEvent::MouseButtonPress, {fromX, y}, Qt::LeftButton);
        mouse(target, QEvent::MouseMove, {toX, y}, Qt::LeftButton);
        mouse(target, QEvent::MouseButtonRelease, {toX, y}, Qt::NoButton);
    }

    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();
    std::shared_ptr<ChooseMainDeviceViewController> page;
};

TEST_F(ChooseMainDeviceViewTest, TheOverlayAndKnobShowFromThreeTiles) {
    for (const auto& [count, shown] : {std::pair{2, false}, std::pair{3, true}}) {
        open(count, 0);
        EXPECT_EQ(view()->scrollView()->isVisible(), shown) << count;
    }
    open(0, 0);
    EXPECT_FALSE(view()->scrollView()->isVisible());
    EXPECT_EQ(view()->maxCanOffset(), 0);
    wheel({-120, 0});
    EXPECT_EQ(view()->scrollX(), 0);
}

TEST_F(ChooseMainDeviceViewTest, WheelAndTrackpadScrollTheStrip) {
    open(3, 2);
    // Five tiles: 40 + 3 × 400 + 2 × 16 + 16 + 2 × 400 + 16 + 40 on a 900-point view.
    EXPECT_EQ(view()->maxCanOffset(), 40 + 1200 + 32 + 16 + 800 + 16 + 40 - 900);
    wheel({-120, 0});
    EXPECT_EQ(view()->scrollX(), 6);
    EXPECT_EQ(view()->lastDirection(), -1);
    // A trackpad's small push toward the start.
    wheel({}, {1, 0});
    EXPECT_EQ(view()->scrollX(), 5);
    // Inertia after the fingers left does nothing.
    wheel({}, {-40, 0}, Qt::ScrollMomentum);
    EXPECT_EQ(view()->scrollX(), 5);
    // A vertical wheel scrolls the strip; the knob follows at f × 94.
    wheel({0, -120 * 10});
    EXPECT_EQ(view()->scrollX(), 5 + 55);
    EXPECT_NEAR(bar()->state().currentOffset(), 60.0 / view()->maxCanOffset() * 94, 1e-9);
}

TEST_F(ChooseMainDeviceViewTest, DraggingTheOverlayMovesTheStripAndStopsShortOfTheEnds) {
    open(4, 0);
    auto* overlay = view()->scrollView();
    drag(overlay, 300, 420, 500);
    EXPECT_EQ(view()->scrollX(), 120);
    // A step past the start is dropped whole.
    drag(overlay, 300, 100, 500);
    EXPECT_EQ(view()->scrollX(), 120);
    drag(overlay, 300, 180, 500);
    EXPECT_EQ(view()->scrollX(), 0);
    EXPECT_TRUE(chooser->chosen.empty());
}

TEST_F(ChooseMainDeviceViewTest, DraggingTheKnobScrollsByFractionAndTheWheelThenPlacesIt) {
    open(4, 0);
    const double max = view()->maxCanOffset();
    ASSERT_GT(max, 0);
    drag(bar(), 10, 57, 2);
    EXPECT_EQ(view()->scrollX(), std::lround(0.5 * max));
    // Past the end of the track's range: all the way.
    drag(bar(), 60, 120, 2);
    EXPECT_EQ(bar()->state().currentOffset(), 94);
    EXPECT_EQ(view()->scrollX(), std::lround(max));
    // Outside the track: nothing moves.
    drag(bar(), 60, 130, 2);
    EXPECT_EQ(view()->scrollX(), std::lround(max));
    // The wheel after a knob drag puts the knob where the strip is, not by the grab offset.
    wheel({120, 0});
    EXPECT_NEAR(bar()->state().currentOffset(), view()->scrollX() / max * 94, 1e-9);
}

TEST_F(ChooseMainDeviceViewTest, APressOnAPictureChoosesAndTheDimmedTileDoesNot) {
    std::vector<std::string> events;
    StatisticsEvent::setReportObserver([&](std::string_view id, const std::vector<StatisticsParam>& params) {
        if (id == "click_device_change")
            events.push_back(params[0].value.description() + " " + params[1].value.description());
    });
    // Three tiles: the press reaches the chooser through the overlay.
    open(2, 1);
    ASSERT_TRUE(view()->scrollView()->isVisible());
    const auto pressOn = [&](ChooseMainDeviceCell* cell, QPoint inCell) {
        const QPoint at = view()->mapFromGlobal(cell->mapToGlobal(inCell));
        mouse(under(view(), at), QEvent::MouseButtonPress, under(view(), at)->mapFrom(view(), QPointF(at)),
              Qt::LeftButton);
    };
    const auto& cells = view()->cells();
    ASSERT_EQ(cells.size(), 3u);
    // The name's shade at the bottom of the picture takes the press.
    pressOn(cells[1], {200, ChooseMainDeviceCell::kHeight - 50});
    // The dimmed offline tile takes it whole.
    pressOn(cells[2], {200, 120});
    EXPECT_TRUE(chooser->chosen.empty());
    pressOn(cells[1], {200, 120});
    EXPECT_EQ(chooser->chosen, (std::vector<std::string>{"on1"}));
    EXPECT_EQ(events, (std::vector<std::string>{"on1 online"}));
    StatisticsEvent::setReportObserver(nullptr);
}

// The reload button turns once, clockwise, in half a second: a quarter of the way in its arrow is drawn a quarter
// turn round, and afterwards upright again.
TEST_F(ChooseMainDeviceViewTest, TheReloadIconIsDrawnTurnedMidSpin) {
    open(2, 0);
    SpinningButton* reload = view()->reloadButton();
    const QImage upright = drawn_turn::draw(reload);
    mouse(reload, QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton);
    mouse(reload, QEvent::MouseButtonRelease, {4, 4}, Qt::NoButton);
    testLoop().advance(0.125);
    const double angle = reload->rotation();
    EXPECT_NEAR(angle, -std::numbers::pi / 2, 0.25);
    const QImage mid = drawn_turn::draw(reload);
    EXPECT_GT(drawn_turn::shapeMismatch(mid, upright), 0.2) << "the arrow is drawn turned";
    EXPECT_LT(drawn_turn::shapeMismatch(mid, drawn_turn::turned(upright, angle)), 0.1);

    testLoop().advance(0.4);
    EXPECT_EQ(reload->rotation(), 0);
    EXPECT_LT(drawn_turn::shapeMismatch(drawn_turn::draw(reload), upright), 0.02);
}

// Hovering a picture lifts its tile: the deeper shadow falls below the plate, not above it. At rest the shadow lies
// evenly round the plate.
TEST_F(ChooseMainDeviceViewTest, TheHoverShadowFallsBelowTheTile) {
    open(2, 0);
    ChooseMainDeviceCell* cell = view()->cells().at(0);
    // The plate is the picture's box: 224 high, 40 above the tile's bottom.
    const int plateTop = ChooseMainDeviceCell::kHeight - 40 - 224;
    const int plateBottom = ChooseMainDeviceCell::kHeight - 40;
    const auto shade = [&] {
        QImage image(cell->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        cell->render(&image);
        const int x = ChooseMainDeviceCell::kWidth / 2;
        return std::pair{qAlpha(image.pixel(x, plateTop - 6)), qAlpha(image.pixel(x, plateBottom + 6))};
    };
    const auto [restAbove, restBelow] = shade();
    EXPECT_NEAR(restAbove, restBelow, 3);

    const QPoint at = view()->mapFromGlobal(cell->mapToGlobal(QPoint(200, 120)));
    QWidget* target = under(view(), at);
    mouse(target, QEvent::MouseMove, target->mapFrom(view(), QPointF(at)), Qt::NoButton);
    ASSERT_TRUE(cell->isHovered());
    const auto [above, below] = shade();
    EXPECT_GT(below, above + 20);
}

} // namespace
