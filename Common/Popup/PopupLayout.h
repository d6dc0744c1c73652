#pragma once

#include <QSize>

class QWidget;

// The size a caller's view asks for inside a pop-up: a fixed size when it has one, else its current size, else its
// size hint.
[[nodiscard]] QSize contentSizeOf(const QWidget* view);
