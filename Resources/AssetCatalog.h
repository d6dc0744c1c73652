#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <optional>
#include <string_view>

// The packaged asset catalogue: the colour table and the drawings of the images, read from the program's resources.
class AssetCatalog final {
public:
    static const AssetCatalog& shared();

    [[nodiscard]] std::optional<QColor> color(std::string_view name) const;
    // Resource path of an image's drawing; empty when the catalogue has no image of that name.
    [[nodiscard]] QString imagePath(const QString& name) const;

private:
    AssetCatalog();
    QHash<QString, QColor> colors_;
};
