#include "Resources/ColorAsset.h"

#include "Resources/AssetCatalog.h"
#include "Resources/AssetCatalogIndex.h"

#include <QtGlobal>
#include <string>
#include <unordered_map>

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

const ColorAsset& ColorAsset::named(std::string_view name) {
    static const auto byName = [] {
        std::unordered_map<std::string_view, const ColorAsset*> made;
        for (const ColorAsset* asset : allColorAssets())
            made.emplace(asset->name(), asset);
        return made;
    }();
    const auto found = byName.find(name);
    if (found == byName.end()) {
        const std::string text(name);
        qFatal("Unable to load color asset named %s.", text.c_str());
    }
    return *found->second;
}
