// The card's small parts on Qt: a bottom cell's pointer looks and its silence while offline, the remove item's
// delayed action, the enter-desktop label's two layouts.

#include "Common/UI/CustomLabel.h"
#include "Module/NowDevice/View/SubViews/NowDeviceWallPaperDeleteItem.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallPaperBottomActionCell.h"
#include "Module/NowDevice/View/Wallpaper/NowDeviceWallpaperEnterDesktopLabel.h"
#include "Resources/AssetCatalog.h"
#include "Ruvane/ImageView.h"
#include "tests/Module/NowDevice/DesktopCard/NowDeviceViewsFixture.h"

#include <QMouseEvent>
#include <QTest>

using Type = DeviceDetailWallPaperBottomActionType;

namespace {

class WallpaperPartsTest : public NowDeviceViewsTest {};

void moveTo(QWidget& view, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

QColor asset(std::string_view name) {
    return *AssetCatalog::shared().color(name);
}

TEST_F(WallpaperPartsTest, ABottomCellFollowsThePointerAndRunsOnAReleaseInside) {
    NowDeviceWallPaperBottomActionCell cell(Type::fileTransfer);
    cell.resize(300, 52);
    int runs = 0;
    cell.actionBlock = [&] { ++runs; };
    // In a window that is not the active one the pointer is not tracked.
    QWidget other;
    cell.show();
    activate(other);
    enter(cell, QPoint(10, 10));
    EXPECT_EQ(cell.currentState, CustomViewState::normal);
    leave(cell);

    activate(cell);
    enter(cell, QPoint(10, 10));
    EXPECT_EQ(cell.currentState, CustomViewState::hover);
    QTest::mousePress(&cell, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(cell.currentState, CustomViewState::pressed);
    EXPECT_EQ(cell.titleColor(), asset("Black_90"));
    // Released outside: back to rest, no action.
    QTest::mouseRelease(&cell, Qt::LeftButton, {}, QPoint(400, 10));
    EXPECT_EQ(cell.currentState, CustomViewState::normal);
    EXPECT_EQ(runs, 0);
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(cell.currentState, CustomViewState::hover);
    EXPECT_EQ(runs, 1);
}

TEST_F(WallpaperPartsTest, ABottomCellIsReachedWithTabAndRunsOnSpaceOrReturnWhileItsDeviceIsOnline) {
    NowDeviceWallPaperBottomActionCell cell(Type::more);
    EXPECT_TRUE(cell.focusPolicy() & Qt::TabFocus);
    int runs = 0;
    cell.actionBlock = [&] { ++runs; };
    QTest::keyClick(&cell, Qt::Key_Space);
    QTest::keyClick(&cell, Qt::Key_Return);
    QTest::keyClick(&cell, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&cell, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&cell, Qt::Key_A);
    EXPECT_EQ(runs, 3);
    cell.deviceStatus = DeviceLocalStatus::offline;
    cell.updateDeviceStatus();
    QTest::keyClick(&cell, Qt::Key_Space);
    EXPECT_EQ(runs, 3);
}

TEST_F(WallpaperPartsTest, AnOfflineCellKeepsItsLookUntilThePointerMovesAgain) {
    NowDeviceWallPaperBottomActionCell cell(Type::fileTransfer);
    cell.resize(300, 52);
    activate(cell);
    int runs = 0;
    cell.actionBlock = [&] { ++runs; };
    enter(cell, QPoint(10, 10));
    cell.deviceStatus = DeviceLocalStatus::offline;
    cell.updateDeviceStatus();
    EXPECT_EQ(cell.iconName(), "icon_menu_fileTransfer_disable");
    EXPECT_EQ(cell.titleColor(), asset("Black_35"));
    leave(cell);
    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(cell.currentState, CustomViewState::hover);
    EXPECT_EQ(runs, 0);

    cell.deviceStatus = DeviceLocalStatus::online;
    cell.updateDeviceStatus();
    EXPECT_EQ(cell.iconName(), "icon_menu_fileTransfer_normal");
    EXPECT_EQ(cell.currentState, CustomViewState::hover);
    leave(cell);
    EXPECT_EQ(cell.currentState, CustomViewState::normal);
}

TEST_F(WallpaperPartsTest, TheDeleteItemFlashesAndRunsEachClickAfterItsOwnDelay) {
    NowDeviceWallPaperDeleteItem item;
    item.resize(160, 32);
    activate(item);
    std::vector<double> ranAt;
    double now = 0;
    item.action = [&] { ranAt.push_back(now); };
    enter(item, QPoint(20, 16));
    EXPECT_EQ(item.iconName(), "icon_device_delete_hover");

    QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(20, 16));
    EXPECT_EQ(item.shownState(), CustomViewState::disabled);
    EXPECT_EQ(item.iconName(), "icon_device_delete");
    now = 0.05;
    testLoop().advance(0.05);
    QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(20, 16));
    for (int step = 0; step < 6; ++step) {
        now += 0.05;
        testLoop().advance(0.05);
    }
    ASSERT_EQ(ranAt.size(), 2u);
    EXPECT_NEAR(ranAt[0], 0.15, 1e-9);
    EXPECT_NEAR(ranAt[1], 0.20, 1e-9);
    EXPECT_EQ(item.shownState(), CustomViewState::hover);

    // Disabled: the pointer changes nothing and a click runs nothing.
    item.isEnabled = false;
    leave(item);
    QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(20, 16));
    testLoop().advance(0.2);
    EXPECT_EQ(ranAt.size(), 2u);
    EXPECT_EQ(item.shownState(), CustomViewState::hover);
    // A release beside the background (in the 5 pt margin) does nothing either.
    item.isEnabled = true;
    QTest::mouseClick(&item, Qt::LeftButton, {}, QPoint(2, 16));
    testLoop().advance(0.2);
    EXPECT_EQ(ranAt.size(), 2u);
}

// The delete item hovers over its background only, not its 5 pt margins, and only in the key window.
TEST_F(WallpaperPartsTest, TheDeleteItemHoversOverItsBackgroundInTheKeyWindowOnly) {
    QWidget window;
    auto* item = new NowDeviceWallPaperDeleteItem(&window);
    item->resize(160, 32);
    item->layoutSubviews();
    QWidget other;
    window.show();
    activate(other);
    enter(*item, QPoint(20, 16));
    EXPECT_EQ(item->shownState(), CustomViewState::normal) << "hover in a window that is not key";
    leave(*item);

    activate(window);
    enter(*item, QPoint(2, 16));
    EXPECT_EQ(item->shownState(), CustomViewState::normal) << "hover in the margin beside the background";
    moveTo(*item, QPoint(20, 16));
    EXPECT_EQ(item->shownState(), CustomViewState::hover);
    moveTo(*item, QPoint(157, 16));
    EXPECT_EQ(item->shownState(), CustomViewState::normal) << "hover kept in the right margin";
    moveTo(*item, QPoint(100, 16));
    EXPECT_EQ(item->shownState(), CustomViewState::hover);
    activate(other);
    EXPECT_EQ(item->shownState(), CustomViewState::normal) << "hover kept after the window stopped being key";
}

TEST_F(WallpaperPartsTest, TheEnterDesktopLabelMovesBetweenItsTwoLayouts) {
    NowDeviceWallpaperEnterDesktopLabel label;
    label.resize(label.naturalWidth() + 10, int(NowDeviceWallpaperEnterDesktopLabel::kHeight));
    label.layoutSubviews();
    const QRect titleAtRest = label.titleLabel()->geometry();
    const QRect arrowAtRest = label.deviceOnlineArrow()->geometry();
    EXPECT_EQ(titleAtRest.bottom(), label.height() - 1);
    EXPECT_EQ(arrowAtRest.left() - (titleAtRest.right() + 1), 12);

    label.showHoverState();
    testLoop().advance(NowDeviceWallpaperEnterDesktopLabel::kAnimationDuration / 2);
    label.showHoverState();
    testLoop().advance(NowDeviceWallpaperEnterDesktopLabel::kAnimationDuration);
    EXPECT_TRUE(label.isHovered());
    EXPECT_EQ(label.titleLabel()->geometry().translated(0, 10), titleAtRest);
    EXPECT_EQ(label.deviceOnlineArrow()->geometry().translated(-10, 10), arrowAtRest);

    label.showNormalState();
    testLoop().advance(NowDeviceWallpaperEnterDesktopLabel::kAnimationDuration);
    EXPECT_EQ(label.titleLabel()->geometry(), titleAtRest);
    EXPECT_EQ(label.deviceOnlineArrow()->geometry(), arrowAtRest);
}

} // namespace
