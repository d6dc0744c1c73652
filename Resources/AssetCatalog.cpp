#include "Resources/AssetCatalog.h"

#include <QFile>
#include <QTextStream>

// The resource collection is linked from a static library, so it has to be registered by hand.
static void registerAssetResources() {
    Q_INIT_RESOURCE(velkor_assets);
}

namespace {
constexpr auto kColorTable = ":/velkor/assets/colors.txt";
constexpr auto kImageFolder = ":/velkor/assets/images/";
} // namespace

const AssetCatalog& AssetCatalog::shared() {
    static const AssetCatalog catalog;
    return catalog;
}

AssetCatalog::AssetCatalog() {
    registerAssetResources();
    QFile table(kColorTable);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QTextStream lines(&table);
    while (!lines.atEnd()) {
        const auto fields = lines.readLine().split(u' ', Qt::SkipEmptyParts);
        if (fields.size() != 2) {
            continue;
        }
        const QColor color = QColor::fromString(fields[1]);
        if (color.isValid()) {
            colors_.insert(fields[0], color);
        }
    }
}

std::optional<QColor> AssetCatalog::color(std::string_view name) const {
    const auto it = colors_.constFind(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (it == colors_.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

QString AssetCatalog::imagePath(const QString& name) const {
    // Names are closed words of the catalogue; anything that could leave the image folder is not one of them.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\')) {
        return {};
    }
    QString path = kImageFolder + name + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}
