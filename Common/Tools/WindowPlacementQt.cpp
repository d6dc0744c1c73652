#include "Common/Tools/WindowPlacementQt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

double primaryHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0.0;
}

} // namespace

QRect toQtGeometry(const ScreenRect& rect, double primaryScreenHeight) {
    const double top = primaryScreenHeight - (rect.y + rect.height);
    return QRect(int(std::lround(rect.x)), int(std::lround(top)), int(std::lround(rect.width)),
                 int(std::lround(rect.height)));
}

ScreenRect fromQtGeometry(const QRectF& rect, double primaryScreenHeight) {
    return {rect.x(), primaryScreenHeight - (rect.y() + rect.height()), rect.width(), rect.height()};
}

std::optional<ScreenRect> screenFrame(const QScreen* screen) {
    if (!screen) {
        return std::nullopt;
    }
    return fromQtGeometry(QRectF(screen->geometry()), primaryHeight());
}

std::vector<ScreenRect> attachedScreenFrames() {
    std::vector<ScreenRect> frames;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) {
        frames.push_back(*screenFrame(primary));
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            frames.push_back(*screenFrame(screen));
        }
    }
    return frames;
}

QScreen* mainScreen() {
    const QWidget* active = QApplication::activeWindow();
    return active && active->screen() ? active->screen() : QGuiApplication::primaryScreen();
}

void centerOnMainScreen(QWidget& window) {
    const QScreen* main = mainScreen();
    const QRect visible = main ? main->availableGeometry() : QRect();
    const QSize size = window.frameGeometry().size();
    window.move(int(std::lround(visible.x() + visible.width() * 0.5 - size.width() * 0.5)),
                int(std::lround(visible.y() + visible.height() * 0.5 - size.height() * 0.5)));
}
