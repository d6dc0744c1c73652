#include "Platform/linux/QtScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

TEST(QtScreenMetrics, NothingWithoutAnApplicationThenThePrimaryScreen) {
    EXPECT_FALSE(primaryScreenMetrics());

    int argc = 1;
    char name[] = "screen-test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const auto screen = primaryScreenMetrics();
    ASSERT_TRUE(screen);
    const QRect frame = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(screen->width, frame.width());
    EXPECT_EQ(screen->height, frame.height());
    EXPECT_GT(screen->width, 0);
    EXPECT_GT(screen->dotsPerInch, 0);
}
