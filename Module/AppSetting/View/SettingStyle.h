#pragma once

#include "Resources/ColorAsset.h"

#include <QString>

// A colour asset as style sheets write it.
[[nodiscard]] inline QString assetColorName(const char* asset) {
    return ColorAsset::named(asset).color().name(QColor::HexArgb);
}
