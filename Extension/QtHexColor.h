#pragma once

#include <QColor>
#include <QStringView>

// Qt colours of the hexadecimal colour texts (see Extension/HexColor.h for the rules).
[[nodiscard]] QColor hexColor(QStringView text);
[[nodiscard]] QColor hexColorWithAlpha(QStringView text);

// The colour with its alpha (0 to 1) replaced.
[[nodiscard]] QColor colorWithAlpha(QColor color, double alpha);
