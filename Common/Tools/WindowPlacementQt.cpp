#include "Common/Tools/WindowPlacementQt.h"

#include "Common/Tools/WindowPlacement.h"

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

std::vector<ScreenRect> visibleScreenAreas() {
    std::vector<ScreenRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.push_back(fromQtGeometry(QRectF(primary->availableGeometry()), primaryHeight()));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas.push_back(fromQtGeometry(QRectF(screen->availableGeometry()), primaryHeight()));
    }
    return areas;
}

namespace {

// A window's position is its frame's, a manager's frame included.
void moveTo(QWidget& window, const ScreenRect& frame) {
    window.move(toQtGeometry(frame, primaryHeight()).topLeft());
}

} // namespace

void keepOnScreen(QWidget& window) {
    const QScreen* own = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!own)
        return;
    const ScreenRect frame = fromQtGeometry(QRectF(window.frameGeometry()), primaryHeight());
    const ScreenRect fallback = fromQtGeometry(QRectF(own->availableGeometry()), primaryHeight());
    const ScreenRect kept = WindowPlacement::keptOnScreen(frame, visibleScreenAreas(), fallback);
    if (!(kept == frame))
        moveTo(window, kept);
}

void centerOnScreen(QWidget& window, const QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = window.frameGeometry().size();
    const ScreenRect area = fromQtGeometry(QRectF(screen->availableGeometry()), primaryHeight());
    moveTo(window, WindowPlacement::centredOnScreen(size.width(), size.height(), area));
}

void centerOnMainScreen(QWidget& window) {
    centerOnScreen(window, mainScreen());
}
