#include "Common/UI/ColorClampFilter.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Opaque red on the left half, half-transparent blue on the right, on a transparent backing.
// A child view, as every tinted view is: the toolkit draws no effect on a window itself.
class TwoTones final : public QWidget {
public:
    explicit TwoTones(QWidget* parent) : QWidget(parent) { resize(20, 10); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, 10, 10, QColor(255, 0, 0));
        painter.fillRect(10, 0, 10, 10, QColor(0, 0, 255, 128));
    }
};

QImage rendered(QWidget& window) {
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(ColorClampFilter, EveryPixelTakesTheColourAndKeepsItsOpacity) {
    QWidget window;
    window.resize(20, 10);
    TwoTones view(&window);
    makeColorClampFilter(&view, Qt::white);
    const QImage image = rendered(window);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 255, 255));
    const QColor half = image.pixelColor(15, 5);
    EXPECT_NEAR(half.alpha(), 128, 2);
    EXPECT_EQ(QColor(half.red(), half.green(), half.blue()), QColor(255, 255, 255));
}

TEST(ColorClampFilter, AnInvalidColourTakesTheTintAway) {
    QWidget window;
    window.resize(20, 10);
    TwoTones view(&window);
    makeColorClampFilter(&view, QColor(0, 200, 0));
    ASSERT_NE(view.graphicsEffect(), nullptr);
    EXPECT_EQ(rendered(window).pixelColor(5, 5), QColor(0, 200, 0));
    makeColorClampFilter(&view, QColor());
    EXPECT_EQ(view.graphicsEffect(), nullptr);
    EXPECT_EQ(rendered(window).pixelColor(5, 5), QColor(255, 0, 0));
}

} // namespace
