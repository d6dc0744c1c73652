#include "Common/UI/KitStandIns.h"

#include <QHash>
#include <QPainter>

QColor ColorAsset::named(std::string_view name) {
    static const QHash<QString, QColor> table = {
        {"B000", QColor("#000000")},
        {"B200", QColor(0, 0, 0, 102)},
        {"B500", QColor("#FFFFFF")},
        {"Black_20", QColor(0, 0, 0, 51)},
        {"N100", QColor("#1D2129")},
        {"N200", QColor("#4E5969")},
        {"N300", QColor("#86909C")},
        {"N400", QColor("#E5E6EB")},
        {"N500", QColor("#F2F3F5")},
        {"N600", QColor("#F7F8FA")},
        {"color-bg-0", QColor(0, 0, 0, 90)},
        {"color-bg-4", QColor("#FFFFFF")},
        {"color-primary-normal", QColor("#3A7BFC")},
        {"color-primary-hover", QColor("#5C93FD")},
        {"color-primary-active", QColor("#2A62D6")},
        {"color-custom-button1-normal", QColor("#EAF1FF")},
        {"color-custom-button1-hover", QColor("#DCE8FF")},
        {"color-custom-button1-active", QColor("#C9DBFF")},
        {"color-custom-button1-disabled", QColor("#F2F3F5")},
        {"color-main-button-bg-normal", QColor("#3A7BFC")},
        {"color-main-button-bg-hover", QColor("#5C93FD")},
        {"color-main-button-bg-click", QColor("#2A62D6")},
        {"color-main-button-bg-disable", QColor("#A9C5FE")},
        {"color-main-button-title-normal", QColor("#FFFFFF")},
        {"color-main-button-title-disable", QColor("#F0F5FF")},
        {"brenvikOversea-color-login-button-bg-disable", QColor("#C9CDD4")},
        {"brenvikOversea-color-login-button-title-disable", QColor("#F7F8FA")},
        {"color-minor-button-bg-normal", QColor("#F2F3F5")},
        {"color-minor-button-bg-hover", QColor("#E5E6EB")},
        {"color-minor-button-bg-click", QColor("#C9CDD4")},
        {"color-minor-button-title-normal", QColor("#1D2129")},
        {"color-loading-title", QColor("#4E5969")},
        {"color-toast-text", QColor("#1D2129")},
        {"color-common-dialog-sub-title", QColor("#4E5969")},
        {"color-common-popTop-bar-title", QColor("#1D2129")},
        {"color-common-popTop-bar-border", QColor("#E5E6EB")},
        {"color-common-popTop-bar-bg", QColor("#F7F8FA")},
    };
    return table.value(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), QColor(Qt::magenta));
}

QPixmap assetImage(const QString& name) {
    const bool small = name.startsWith("common_close_") || name.startsWith("common_min_") ||
                       name.startsWith("common_zoom_") || name.startsWith("common_popTop_bar");
    const int side = small ? 12 : (name.startsWith("common_toast") ? 20 : (name == "home_icon_loading" ? 28 : 16));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor color = QColor::fromHsv(static_cast<int>(qHash(name) % 360), 160, 220);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    return pixmap;
}

QFont appFont(int size, QFont::Weight weight) {
    QFont font("Noto Sans");
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

QColor colorFromHex(const QString& hex) {
    QString text = hex.trimmed().toUpper();
    if (text.size() > 5) {
        if (text.startsWith("0X"))
            text.remove(0, 2);
        if (text.startsWith("#"))
            text.remove(0, 1);
    }
    if (text.size() != 6)
        return Qt::transparent;
    auto pair = [&](int i) { return text.mid(i, 2).toInt(nullptr, 16); };
    return QColor(pair(0), pair(2), pair(4));
}

void KitLog::debug(const QString&) {}
void KitLog::verbose(const QString&) {}
