#pragma once

// Temporary: the font, hex-colour and log entries the kit uses, until the view helpers and the logging
// facade land. Everything here goes when they are merged.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <string_view>

[[nodiscard]] QFont appFont(int size, QFont::Weight weight);
[[nodiscard]] QColor colorFromHex(const QString& hex);

namespace KitLog {
void debug(const QString& message);
void verbose(const QString& message);
} // namespace KitLog
