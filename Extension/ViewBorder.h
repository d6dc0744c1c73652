#pragma once

#include "Extension/ImageGeometry.h"

#include <QColor>
#include <vector>

class QWidget;

// Thin border lines on chosen edges of a view, each a child line of the given width along its edge (`all` is top,
// bottom, left, right). Lines do not follow later size changes of the view.
void addBorder(QWidget& view, const std::vector<RectEdge>& edges, const QColor& color, double width);

// Removes the lines whose frame is exactly the one the edge would get now; lines added before the view changed size
// therefore stay.
void removeBorder(QWidget& view, const std::vector<RectEdge>& edges, double width);

// The frames of the border lines a view holds, in the order they were added.
[[nodiscard]] std::vector<GeometryRect> borderFrames(const QWidget& view);
