#include "Module/MessageCenter/View/RedDotView.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(RedDotViewTest, TheNumberShowsHidesAndSizesTheBadge) {
    QWidget item;
    item.resize(40, 40);
    RedDotView badge(&item);
    badge.move(20, 2);
    item.show();
    EXPECT_FALSE(badge.isVisible()) << "hidden until there is something to count";

    badge.setNumber(7);
    EXPECT_TRUE(badge.isVisible());
    EXPECT_EQ(badge.label()->text(), "7");
    EXPECT_EQ(badge.size(), QSize(14, 14));
    EXPECT_EQ(badge.pos(), QPoint(20, 2));

    badge.setNumber(250);
    EXPECT_EQ(badge.label()->text(), "99+");
    EXPECT_EQ(badge.size(), badge.fitSize());
    EXPECT_GE(badge.width(), 14);

    badge.setNumber(0);
    EXPECT_FALSE(badge.isVisible());
    // Clicks reach the toolbar item beneath.
    EXPECT_TRUE(badge.testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
