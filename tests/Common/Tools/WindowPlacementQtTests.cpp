#include "Common/Tools/WindowPlacementQt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(WindowPlacementQt, FlipsAroundThePrimaryScreenHeight) {
    // A window at the bottom-left corner of a 1080-point primary screen sits at the toolkit's y = 1080 - height.
    EXPECT_EQ(toQtGeometry({0, 0, 400, 300}, 1080), QRect(0, 780, 400, 300));
    EXPECT_EQ(toQtGeometry({192, 88, 1536, 904}, 1080), QRect(192, 88, 1536, 904));
    // A screen above the primary one has negative toolkit coordinates.
    EXPECT_EQ(toQtGeometry({0, 1080, 1920, 1200}, 1080), QRect(0, -1200, 1920, 1200));
    const ScreenRect back = fromQtGeometry(QRectF(100, 50, 800, 600), 1440);
    EXPECT_EQ(back, (ScreenRect{100, 790, 800, 600}));
    EXPECT_EQ(toQtGeometry(back, 1440), QRect(100, 50, 800, 600));
}

TEST(WindowPlacementQt, ScreensAreListedPrimaryFirstWithThePrimaryAtTheOrigin) {
    const auto frames = attachedScreenFrames();
    ASSERT_FALSE(frames.empty());
    const QScreen* primary = QGuiApplication::primaryScreen();
    EXPECT_EQ(frames.front(),
              (ScreenRect{0, 0, double(primary->geometry().width()), double(primary->geometry().height())}));
    EXPECT_EQ(screenFrame(nullptr), std::nullopt);
}

TEST(WindowPlacementQt, CentresOnTheAvailableAreaOfThePrimaryScreen) {
    QWidget window;
    window.resize(300, 200);
    centerOnMainScreen(window);
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.frameGeometry().center(), visible.center());
    EXPECT_EQ(window.size(), QSize(300, 200));
}

} // namespace
