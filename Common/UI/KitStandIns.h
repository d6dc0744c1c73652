#pragma once

// Temporary: the asset, text and log entries the kit draws with, until the texts-and-assets and foundation
// branches land. Everything here goes when they are merged.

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

namespace Localizable {
namespace Error {
QString networkNotAvailable();
}
namespace Common::Error::Alert {
QString title();
QString message();
QString cancel();
} // namespace Common::Error::Alert
namespace Alert {
QString yes();
QString no();
} // namespace Alert
namespace LoginView {
QString getCode();
}
namespace BrenvikOversea::Login {
QString getCode();
namespace Code::Input {
QString login();
}
} // namespace BrenvikOversea::Login
} // namespace Localizable

namespace KitLog {
void debug(const QString& message);
void verbose(const QString& message);
} // namespace KitLog
