/*
 * Converts the text to UTF-8, has it parsed as hexadecimal colour text, and hands the resulting
 * channels to Qt as fractions.
 */
#include "Extension/QtHexColor.h"

#include "Extension/HexColor.h"

#include <QString>

namespace {

QColor toQColor(const RgbaColor& color) {
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

} // namespace

QColor hexColor(QStringView text) {
    return toQColor(parseHexColor(text.toUtf8().toStdString()));
}

QColor hexColorWithAlpha(QStringView text) {
    return toQColor(parseHexColorWithAlpha(text.toUtf8().toStdString()));
}

QColor colorWithAlpha(QColor color, double alpha) {
    // Changes the by-value copy, so the caller's colour stays as it was.
    color.setAlphaF(float(alpha));
    return color;
}
