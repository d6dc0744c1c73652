#pragma once

// Pixel checks for a view drawn turned about its centre: draw a widget into a clear picture, turn a picture the
// way a layer's z rotation turns it, and measure how far two drawings' shapes differ.

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <numbers>

namespace drawn_turn {

inline QImage draw(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// Radians as the layer counts them: negative turns clockwise on screen.
inline QImage turned(const QImage& image, double radians) {
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(image.width() / 2.0, image.height() / 2.0);
    painter.rotate(-radians * 180.0 / std::numbers::pi);
    painter.translate(-image.width() / 2.0, -image.height() / 2.0);
    painter.drawImage(0, 0, image);
    return out;
}

// Of the pixels inked in either drawing, the share whose coverage differs by more than a third.
inline double shapeMismatch(const QImage& a, const QImage& b) {
    int inked = 0;
    int differ = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const int first = qAlpha(a.pixel(x, y));
            const int second = qAlpha(b.pixel(x, y));
            if (first < 32 && second < 32)
                continue;
            ++inked;
            differ += std::abs(first - second) > 85 ? 1 : 0;
        }
    return inked == 0 ? 0 : double(differ) / inked;
}

} // namespace drawn_turn
