#pragma once

#include "Common/UI/BaseView.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <vector>

// A plain view that draws an optional picture and a linear gradient over it, as a layer with a gradient would.
// Start and end are in the view's unit square with y running upwards. It never takes the pointer.
class NowDeviceGradientView final : public BaseView {
public:
    explicit NowDeviceGradientView(QWidget* parent = nullptr);

    void setGradient(QList<QColor> colors, QPointF start, QPointF end, std::vector<double> locations = {});
    // Drawn under the gradient, into a rectangle of the view.
    void setBackdrop(const QImage& image, const QRectF& place);
    [[nodiscard]] const QList<QColor>& colors() const { return colors_; }

protected:
    void draw(QPainter& painter) override;

private:
    QList<QColor> colors_;
    QPointF start_;
    QPointF end_;
    std::vector<double> locations_;
    QImage backdrop_;
    QRectF backdropPlace_;
};
