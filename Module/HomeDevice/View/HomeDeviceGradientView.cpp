#include "Module/HomeDevice/View/HomeDeviceGradientView.h"

#include "Extension/ImageHelpers.h"
#include "Resources/AssetCatalog.h"

#include <QPainter>

QColor homeDeviceColor(std::string_view name, double alpha) {
    QColor color = AssetCatalog::shared().color(name).value_or(QColor(Qt::transparent));
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

QColor homeDeviceHex(unsigned rgb, double alpha) {
    QColor color(QRgb(rgb & 0xFFFFFF));
    color.setAlphaF(alpha);
    return color;
}

HomeDeviceGradientView::HomeDeviceGradientView(QWidget* parent) : BaseView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HomeDeviceGradientView::setGradient(QList<QColor> colors, std::vector<double> locations) {
    colors_ = std::move(colors);
    locations_ = std::move(locations);
    update();
}

void HomeDeviceGradientView::draw(QPainter& painter) {
    if (colors_.isEmpty())
        return;
    const QRectF frame = rect();
    // Unit points run upwards: (0.5, 1) is the top edge.
    painter.fillRect(frame, makeGradient(frame, colors_, QPointF(0.5, 1), QPointF(0.5, 0), locations_));
}
