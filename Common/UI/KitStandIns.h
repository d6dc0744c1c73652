#pragma once

// Temporary: the asset and log entries the kit draws with, until the asset catalogue and the logging
// facade land. Everything here goes when they are merged.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <string_view>

struct ColorAsset {
    static QColor named(std::string_view name);
};

[[nodiscard]] QPixmap assetImage(const QString& name);
[[nodiscard]] QFont appFont(int size, QFont::Weight weight);
[[nodiscard]] QColor colorFromHex(const QString& hex);

namespace KitLog {
void debug(const QString& message);
void verbose(const QString& message);
} // namespace KitLog
