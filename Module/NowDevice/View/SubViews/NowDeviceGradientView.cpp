#include "Module/NowDevice/View/SubViews/NowDeviceGradientView.h"

#include "Extension/ImageHelpers.h"

#include <QPainter>

NowDeviceGradientView::NowDeviceGradientView(QWidget* parent) : BaseView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NowDeviceGradientView::setGradient(QList<QColor> colors, QPointF start, QPointF end,
                                        std::vector<double> locations) {
    colors_ = std::move(colors);
    start_ = start;
    end_ = end;
    locations_ = std::move(locations);
    update();
}

void NowDeviceGradientView::setBackdrop(const QImage& image, const QRectF& place) {
    backdrop_ = image;
    backdropPlace_ = place;
    update();
}

void NowDeviceGradientView::draw(QPainter& painter) {
    const QRectF bounds = rect();
    if (!backdrop_.isNull())
        painter.drawImage(backdropPlace_, backdrop_);
    if (!colors_.isEmpty())
        painter.fillRect(bounds, makeGradient(bounds, colors_, start_, end_, locations_));
}
