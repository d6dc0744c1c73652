/*
 * Checks which picture each window button shows as the pointer and the key state change, and how a
 * popup's top bar passes a close click to its delegate. Enter and leave events are sent straight
 * to the view, so no real pointer is involved. Layout is requested by calling layoutSubviews()
 * after resize(), before the geometry is read.
 */
#include "Common/Popup/CommonPopTopBar.h"
#include "Common/UI/CustomLabel.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <gtest/gtest.h>

namespace {

// Compares pixels through QImage, so two separately loaded copies of one asset count as equal.
bool shows(Ruvane::ImageButton* button, const char* name) {
    return button->image().toImage() == assetImage(name).toImage();
}

void enter(QWidget* w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w) {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

struct Closer final : CommonPopTopBarelegate {
    int closes = 0;
    void popTopBarDidClickClose() override { ++closes; }
};

} // namespace

TEST(StandardWindowButtonView, HoverSwapsAllThreeAndLeavingFollowsTheKeyState) {
    StandardWindowButtonView view;
    view.resize(52, 12);
    enter(&view);
    EXPECT_TRUE(shows(view.closeButton(), "common_close_hover"));
    EXPECT_TRUE(shows(view.miniaturizeButton(), "common_min_hover"));
    EXPECT_TRUE(shows(view.zoomButton(), "common_zoom_hover"));
    leave(&view);
    EXPECT_TRUE(shows(view.closeButton(), "common_close_default"));

    // Without key state the hover pictures still appear; only leaving differs, falling back to the
    // disabled picture instead of the default ones.
    view.setResignKeyState();
    enter(&view);
    EXPECT_TRUE(shows(view.zoomButton(), "common_zoom_hover"));
    leave(&view);
    for (auto* button : {view.closeButton(), view.miniaturizeButton(), view.zoomButton()})
        EXPECT_TRUE(shows(button, StandardWindowButtonView::kDisabledImage));
    view.setKeyState();
    EXPECT_TRUE(view.isInKey());
    EXPECT_TRUE(shows(view.miniaturizeButton(), "common_min_default"));
}

TEST(StandardWindowButtonView, ADisabledMinimiseButtonStaysDisabledInEveryLook) {
    StandardWindowButtonView view;
    view.setDisableMinButton(true);
    EXPECT_FALSE(view.miniaturizeButton()->isEnabled());
    EXPECT_TRUE(shows(view.miniaturizeButton(), StandardWindowButtonView::kDisabledImage));
    enter(&view);
    EXPECT_TRUE(shows(view.miniaturizeButton(), StandardWindowButtonView::kDisabledImage));
    leave(&view);
    EXPECT_TRUE(shows(view.miniaturizeButton(), StandardWindowButtonView::kDisabledImage));
    // The picture and the enabled flag are separate: setKeyState() brings back the default
    // picture, while the button stays unclickable.
    view.setKeyState();
    EXPECT_TRUE(shows(view.miniaturizeButton(), "common_min_default"));
    EXPECT_FALSE(view.miniaturizeButton()->isEnabled());
}

TEST(StandardWindowButtonView, ButtonsRunTheirActionsWhenSet) {
    StandardWindowButtonView view;
    // No close action is set, so this click only has to return.
    view.closeButton()->click();
    int zooms = 0;
    view.zoomAction = [&] { ++zooms; };
    view.zoomButton()->click();
    EXPECT_EQ(zooms, 1);
    view.resize(52, 20);
    view.layoutSubviews();
    // Buttons of 12 with gaps of 8 start at 0, 20 and 40, and (20 - 12) / 2 = 4 centres them
    // vertically.
    EXPECT_EQ(view.miniaturizeButton()->geometry(), QRect(20, 4, 12, 12));
    EXPECT_EQ(view.zoomButton()->geometry(), QRect(40, 4, 12, 12));
}

TEST(CommonPopTopBar, TheCloseButtonReachesTheDelegateOnlyWhenThereIsOne) {
    CommonPopTopBar bar;
    bar.resize(400, 32);
    bar.layoutSubviews();
    // Clicked before a delegate exists; the single close counted below comes from the second
    // click.
    bar.standardView()->closeButton()->click();
    Closer closer;
    bar.delegate = &closer;
    bar.standardView()->closeButton()->click();
    EXPECT_EQ(closer.closes, 1);
    EXPECT_TRUE(bar.standardView()->disableMinButton());
    EXPECT_TRUE(bar.standardView()->disableZoomButton());
    EXPECT_EQ(bar.standardView()->geometry(), QRect(10, 0, 70, 32));
    EXPECT_EQ(bar.bottomLine()->geometry(), QRect(0, 31, 400, 1));
}

TEST(CommonPopTopBar, ALongTitleStaysOnOneLineCentredOnTheBar) {
    CommonPopTopBar bar;
    bar.resize(200, 32);
    bar.title()->setStringValue("A title much longer than the bar it sits in, by far");
    bar.layoutSubviews();
    const QRect title = bar.title()->geometry();
    // The title keeps its full width and overflows the bar equally on both sides. A height under
    // 25 shows that it did not wrap; the tolerance of 1 allows for integer rounding in
    // QRect::center().
    EXPECT_GT(title.width(), 200);
    EXPECT_NEAR(title.center().x(), 100, 1);
    EXPECT_LT(title.height(), 25);
}
