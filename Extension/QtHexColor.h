#pragma once

#include <QColor>
#include <QStringView>

// Qt colours of the hexadecimal colour texts (see Extension/HexColor.h for the rules).
[[nodiscard]] QColor hexColor(QStringView text);
[[nodiscard]] QColor hexColorWithAlpha(QStringView text);
