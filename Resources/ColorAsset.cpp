#include "Resources/ColorAsset.h"

#include "Resources/AssetCatalog.h"

#include <QtGlobal>
#include <string>

const QColor& ColorAsset::color() const {
    std::call_once(loaded_, [this] {
        const auto found = AssetCatalog::shared().color(name_);
        if (!found) {
            qFatal("Unable to load color asset named %s.", name_);
        }
        color_ = *found;
    });
    return color_;
}
