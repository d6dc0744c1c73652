#pragma once

#include <QColor>

class QWidget;

// Tints a view: every pixel it draws takes the colour and keeps its own opacity. The tint replaces any other effect
// on the view; an invalid colour removes the view's effect instead.
void makeColorClampFilter(QWidget* view, const QColor& color);
