/*
 * Reads the primary screen's size and horizontal physical density from Qt.
 */
#include "Platform/linux/QtScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

std::optional<ScreenMetrics> primaryScreenMetrics() {
    // The cast also yields null without an instance or with a plain QCoreApplication, which has no
    // screens.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect frame = screen->geometry();
    return ScreenMetrics{static_cast<double>(frame.width()), static_cast<double>(frame.height()),
                         screen->physicalDotsPerInchX()};
}
