#include "Extension/ImageHelpers.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// 200 x 100: the left quarter red, the middle half green, the right quarter blue.
QImage stripes() {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.fillRect(0, 0, 50, 100, Qt::red);
    painter.fillRect(50, 0, 100, 100, Qt::green);
    painter.fillRect(150, 0, 50, 100, Qt::blue);
    return image;
}

QImage filled(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

TEST(ImageHelpers, AspectFillCropsTheOverflowEvenly) {
    const QImage result = aspectFilled(stripes(), QSizeF(100, 100));
    ASSERT_EQ(result.size(), QSize(100, 100));
    // The canvas shows the middle 100 points: all green.
    EXPECT_EQ(result.pixelColor(2, 50), QColor(Qt::green));
    EXPECT_EQ(result.pixelColor(97, 50), QColor(Qt::green));
    EXPECT_TRUE(aspectFilled(QImage(), QSizeF(10, 10)).isNull());
}

TEST(ImageHelpers, CoverScalesWithoutCropping) {
    const QImage result = scaledToCover(stripes(), QSizeF(100, 100));
    EXPECT_EQ(result.size(), QSize(200, 100));
    EXPECT_EQ(scaledToCover(stripes(), QSizeF(400, 400)).size(), QSize(800, 400));
}

TEST(ImageHelpers, ResizedToFitShowsAllOfTheSourceCentred) {
    const QImage result = resizedToFit(stripes(), QSizeF(100, 100));
    ASSERT_EQ(result.size(), QSize(100, 100));
    // 100 x 50 in the middle: transparent bands above and below, every stripe kept.
    EXPECT_EQ(result.pixelColor(50, 10).alpha(), 0);
    EXPECT_EQ(result.pixelColor(50, 90).alpha(), 0);
    EXPECT_EQ(result.pixelColor(5, 50), QColor(Qt::red));
    EXPECT_EQ(result.pixelColor(50, 50), QColor(Qt::green));
    EXPECT_EQ(result.pixelColor(95, 50), QColor(Qt::blue));
    // Upscaled to a wider canvas: full height, bands at the sides.
    const QImage wide = resizedToFit(stripes(), QSizeF(600, 150));
    EXPECT_EQ(wide.pixelColor(10, 75).alpha(), 0);
    EXPECT_EQ(wide.pixelColor(160, 75), QColor(Qt::red));
    EXPECT_TRUE(resizedToFit(QImage(), QSizeF(10, 10)).isNull());
}

TEST(ImageHelpers, ClampedBlurKeepsEdgesAndPlainBlurFadesThem) {
    const QImage plain = filled(QSize(60, 40), QColor(40, 120, 200));
    const auto clamped = blurred(plain, true, 8, 0);
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->size(), plain.size());
    EXPECT_EQ(clamped->pixelColor(0, 0), QColor(40, 120, 200));
    EXPECT_EQ(clamped->pixelColor(30, 20), QColor(40, 120, 200));

    const auto faded = blurred(plain, false, 8, 0);
    ASSERT_TRUE(faded);
    EXPECT_LT(faded->pixelColor(0, 0).alpha(), 100);
    EXPECT_GT(faded->pixelColor(30, 20).alpha(), 200);
}

TEST(ImageHelpers, BlurSpreadsASharpEdge) {
    QImage half = filled(QSize(80, 20), Qt::black);
    QPainter(&half).fillRect(40, 0, 40, 20, Qt::white);
    const auto result = blurred(half, true, 4, 0);
    ASSERT_TRUE(result);
    const int left = result->pixelColor(37, 10).red();
    const int right = result->pixelColor(42, 10).red();
    EXPECT_GT(left, 20);
    EXPECT_LT(right, 235);
    EXPECT_LT(left, right);
    EXPECT_EQ(result->pixelColor(5, 10).red(), 0);
    EXPECT_EQ(result->pixelColor(75, 10).red(), 255);
}

TEST(ImageHelpers, BlurInsetCutsTheBorderAway) {
    const QImage plain = filled(QSize(100, 60), Qt::darkCyan);
    const auto inset = blurred(plain, false, 12, 20);
    ASSERT_TRUE(inset);
    EXPECT_EQ(inset->size(), QSize(60, 20));
    EXPECT_FALSE(blurred(plain, false, 12, 30));
    EXPECT_FALSE(blurred(QImage(), true, 8, 0));
    const auto none = blurred(plain, false, 0, 0);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->pixelColor(0, 0), QColor(Qt::darkCyan));
}

TEST(ImageHelpers, GradientPointsRunUpwardsFromTheBottomEdge) {
    // From (0.5, 1) to (0.5, 0): the first colour at the top.
    const auto image = gradientImage(QSizeF(10, 100), {Qt::red, Qt::blue}, QPointF(0.5, 1), QPointF(0.5, 0), 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(20, 200));
    EXPECT_EQ(image->devicePixelRatio(), 2);
    EXPECT_GT(image->pixelColor(10, 1).red(), 240);
    EXPECT_GT(image->pixelColor(10, 198).blue(), 240);
    EXPECT_FALSE(gradientImage(QSizeF(0.4, 10), {Qt::red, Qt::blue}, QPointF(0, 0), QPointF(1, 1)));

    const QLinearGradient gradient =
        makeGradient(QRectF(0, 0, 100, 50), {Qt::red, Qt::green, Qt::blue}, QPointF(0, 0), QPointF(1, 0), {0, 0.2, 1});
    EXPECT_EQ(gradient.start(), QPointF(0, 50));
    EXPECT_EQ(gradient.finalStop(), QPointF(100, 50));
    ASSERT_EQ(gradient.stops().size(), 3);
    EXPECT_DOUBLE_EQ(gradient.stops()[1].first, 0.2);
}

} // namespace
