#include "updater/Window/LightAppearance.h"

#include <QApplication>
#include <QPalette>

namespace VelkorUpdater {

void selectLightAppearance() {
    // Every role is set, so nothing of a dark desktop palette shows through.
    const QColor window(0xEF, 0xEF, 0xEF);
    QPalette light(window, window);
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
    light.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
        light.setColor(role, Qt::black);
    light.setColor(QPalette::BrightText, Qt::white);
    light.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 0x80));
    light.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::Link, QColor(0, 0, 0xFF));
    light.setColor(QPalette::LinkVisited, QColor(0xFF, 0, 0xFF));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        light.setColor(QPalette::Disabled, role, QColor(0x78, 0x78, 0x78));
    QApplication::setPalette(light);
}

} // namespace VelkorUpdater
