#include "Extension/AppFont.h"

#include <QStringList>

namespace {

QFont::Weight interfaceWeight(QFont::Weight weight) {
    switch (weight) {
    case QFont::Normal:
    case QFont::Medium:
    case QFont::DemiBold:
    case QFont::Light:
        return weight;
    default:
        return QFont::Normal;
    }
}

} // namespace

QFont appFont(int size, QFont::Weight weight) {
    // Not the desktop's font: a theme's family or size changes no text of the program.
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setItalic(false);
    // Sizes are in points of the interface, which are logical pixels here.
    font.setPixelSize(size);
    font.setWeight(interfaceWeight(weight));
    return font;
}

QFont namedFont(QStringView faceName, int size) {
    if (faceName == u"CourierNewPS-BoldMT") {
        QFont font;
        font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        font.setPixelSize(size);
        font.setWeight(QFont::Bold);
        return font;
    }
    if (faceName == u"PingFangSC-Medium") {
        return appFont(size, QFont::Medium);
    }
    if (faceName == u"PingFangSC-Semibold") {
        return appFont(size, QFont::DemiBold);
    }
    if (faceName == u"PingFangSC-Light") {
        return appFont(size, QFont::Light);
    }
    return appFont(size, QFont::Normal);
}
