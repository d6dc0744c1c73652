#pragma once

#include "Extension/QtHexColor.h"
#include "Module/NowDevice/ViewModel/NowDeviceControllingMiniStateModel.h"
#include "Resources/AssetCatalog.h"

#include <QColor>
#include <string_view>

// A colour asset of the current device page's parts at an opacity; an unknown name draws nothing.
[[nodiscard]] inline QColor nowDeviceColor(std::string_view name, double alpha = 1.0) {
    QColor color = AssetCatalog::shared().color(name).value_or(QColor(Qt::transparent));
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

[[nodiscard]] inline QColor nowDeviceColor(const NowDeviceControllingMiniStateModel::Color& color) {
    if (color.hex.empty())
        return nowDeviceColor(color.asset, color.alpha);
    QColor value = hexColor(QString::fromUtf8(color.hex.data(), qsizetype(color.hex.size())));
    value.setAlphaF(color.alpha);
    return value;
}
