#pragma once

#include "Ruvane/Geometry.h"

#include <QRect>
#include <QRectF>
#include <QWidget>
#include <cmath>

// The one place where bottom-left frames meet Qt's top-left widget geometry.
namespace Ruvane {

// A frame in a container of the given height, converted to the container's top-left coordinates.
[[nodiscard]] inline QRectF toQt(const Rect& r, double containerHeight) {
    return {r.x, containerHeight - r.y - r.height, r.width, r.height};
}

[[nodiscard]] inline Rect fromQt(const QRectF& r, double containerHeight) {
    return {r.x(), containerHeight - r.y() - r.height(), r.width(), r.height()};
}

[[nodiscard]] inline QRect toPixels(const QRectF& r) {
    return {static_cast<int>(std::lround(r.x())), static_cast<int>(std::lround(r.y())),
            static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height()))};
}

[[nodiscard]] inline QRectF toQt(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}
[[nodiscard]] inline Rect fromQt(const QRectF& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Places a widget by its bottom-left frame inside its parent.
inline void setFrame(QWidget* widget, const Rect& frame) {
    const double parentHeight = widget->parentWidget() ? widget->parentWidget()->height() : 0;
    widget->setGeometry(toPixels(toQt(frame, parentHeight)));
}

// A widget's bottom-left frame inside its parent.
[[nodiscard]] inline Rect frameOf(const QWidget* widget) {
    const double parentHeight = widget->parentWidget() ? widget->parentWidget()->height() : 0;
    return fromQt(QRectF(widget->geometry()), parentHeight);
}

} // namespace Ruvane
