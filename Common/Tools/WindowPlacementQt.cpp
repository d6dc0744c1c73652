#include "Common/Tools/WindowPlacementQt.h"

#include "Common/Tools/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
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

// A window the window manager frames and has not framed yet: the toolkit knows no margins, and a position it was
// given as the window's own top-left corner has the manager put its title bar above that corner.
bool awaitsManagerFrame(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return (type == Qt::Window || type == Qt::Dialog) && !window.windowFlags().testFlag(Qt::FramelessWindowHint) &&
           !window.windowFlags().testFlag(Qt::BypassWindowManagerHint) && !window.testAttribute(Qt::WA_Mapped);
}

// What the manager's frame may add: a title bar above the window and a border around it.
QSize frameAllowance(const QWidget& window) {
    const QStyle* style = window.style();
    const int border = style ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window) : 0;
    const int title = style ? style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) : 0;
    return {2 * border, title + 2 * border};
}

const QScreen* screenAt(const QPoint& point, const QScreen* fallback) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().contains(point))
            return screen;
    }
    return fallback;
}

} // namespace

void keepOnScreen(QWidget& window) {
    const QScreen* own = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!own)
        return;
    const ScreenRect frame = fromQtGeometry(QRectF(window.frameGeometry()), primaryHeight());
    const ScreenRect fallback = fromQtGeometry(QRectF(own->availableGeometry()), primaryHeight());
    const ScreenRect kept = WindowPlacement::keptOnScreen(frame, visibleScreenAreas(), fallback);
    if (awaitsManagerFrame(window)) {
        const QRect target = toQtGeometry(kept, primaryHeight());
        const QRect area = screenAt(target.topLeft(), own)->availableGeometry();
        // Too near the top for the title bar to come above the window: the frame itself goes to the top.
        if (target.top() < area.top() + frameAllowance(window).height()) {
            const QPoint framePosition(target.left(), area.top());
            if (QWindow* handle = window.windowHandle())
                handle->setFramePosition(framePosition);
            else
                window.move(framePosition);
            return;
        }
    }
    if (!(kept == frame))
        moveTo(window, kept);
}

QSize fittedToScreen(const QWidget& window, QSize wanted, const QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    const QSize room = screen->availableGeometry().size() - frameAllowance(window);
    return wanted.boundedTo(room.expandedTo(QSize(1, 1)));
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
