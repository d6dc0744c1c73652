#include "Common/Tools/WindowPlacementQt.h"

#include "Common/Tools/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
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

// What the manager's frame may add: a title bar above the window and a border around it.
QSize frameAllowance(const QWidget& window) {
    const QStyle* style = window.style();
    const int border = style ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window) : 0;
    const int title = style ? style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) : 0;
    return {2 * border, title + 2 * border};
}

// Waits for the window manager's frame of a window being shown, then keeps that frame on the screen. Before the
// manager frames it the toolkit knows no margins, and a window put near the top of the screen would have the
// manager's title bar above the screen.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget& window, QWindow& handle) : QObject(&handle), window_(&window) {
        handle.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::Expose && type != QEvent::Move && type != QEvent::Resize)
            return false;
        auto* handle = static_cast<QWindow*>(watched);
        if (!window_ || !handle->isExposed()) {
            if (!window_)
                deleteLater();
            return false;
        }
        // Once the frame is known, or the window turned out to have none.
        if (!handle->frameMargins().isNull() || type == QEvent::Expose) {
            handle->removeEventFilter(this);
            deleteLater();
            if (!handle->frameMargins().isNull())
                QTimer::singleShot(0, window_, [window = window_] {
                    if (window)
                        keepOnScreen(*window);
                });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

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

void keepFramedOnScreen(QWidget& window) {
    keepOnScreen(window);
    const Qt::WindowType type = window.windowType();
    QWindow* handle = window.windowHandle();
    if (!handle || (type != Qt::Window && type != Qt::Dialog) ||
        window.windowFlags().testFlag(Qt::FramelessWindowHint) ||
        window.windowFlags().testFlag(Qt::BypassWindowManagerHint) || !handle->frameMargins().isNull())
        return;
    new FrameWatch(window, *handle);
}

QSize fittedToScreen(const QWidget& window, QSize wanted, const QScreen* screen) {
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    // A point to spare on each side: at fractional scales the frame's pixels round outwards.
    const QSize room = screen->availableGeometry().size() - frameAllowance(window) - QSize(2, 2);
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
