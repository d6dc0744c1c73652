#include "Common/UI/KitStandIns.h"

#include <QHash>
#include <QPainter>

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
