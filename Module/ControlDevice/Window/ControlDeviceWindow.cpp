#include "Module/ControlDevice/Window/ControlDeviceWindow.h"

#include "Common/UI/SheetAttachment.h"
#include "Module/ControlDevice/Window/ControlWindowGeometry.h"
#include "Ruvane/GeometryQt.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace {

// Wide enough to hit with a pointer, narrow enough to leave the picture's edge pixels to the device.
constexpr int kResizeBorder = 5;
constexpr int kResizeCorner = 16;
// How far a press on the border moves before it is a resize rather than a click.
constexpr qreal kResizeStartDistance = 3;

Qt::CursorShape cursorFor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

ControlDeviceWindow::ControlDeviceWindow()
    : BaseWindow(Ruvane::Rect({0, 0}, ControlWindowGeometry::kInitialWindowSize),
                 titled | closable | miniaturizable | resizable | fullSizeContentView) {
    // No button hints: the toolkit gives a window that asks for the manager's buttons the manager's frame back,
    // and the strip's own buttons stand for them.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setMinimumSize(int(ControlWindowGeometry::kMinimumWindowSize.width),
                   int(ControlWindowGeometry::kMinimumWindowSize.height));
    resize(int(ControlWindowGeometry::kInitialWindowSize.width), int(ControlWindowGeometry::kInitialWindowSize.height));
    // Sheets hang from the bottom of the strip.
    SheetAttachment::setTitleAreaHeight(this, int(ControlWindowGeometry::kTitleBarHeight));
}

Qt::Edges ControlDeviceWindow::resizeEdgesAt(QPoint at, QSize size) {
    if (!QRect(QPoint(0, 0), size).contains(at))
        return {};
    Qt::Edges edges;
    if (at.x() < kResizeBorder)
        edges |= Qt::LeftEdge;
    if (at.x() >= size.width() - kResizeBorder)
        edges |= Qt::RightEdge;
    if (at.y() < kResizeBorder)
        edges |= Qt::TopEdge;
    if (at.y() >= size.height() - kResizeBorder)
        edges |= Qt::BottomEdge;
    if (!edges)
        return edges;
    if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        if (at.y() < kResizeCorner)
            edges |= Qt::TopEdge;
        else if (at.y() >= size.height() - kResizeCorner)
            edges |= Qt::BottomEdge;
    }
    if (edges & (Qt::TopEdge | Qt::BottomEdge)) {
        if (at.x() < kResizeCorner)
            edges |= Qt::LeftEdge;
        else if (at.x() >= size.width() - kResizeCorner)
            edges |= Qt::RightEdge;
    }
    return edges;
}

void ControlDeviceWindow::showEvent(QShowEvent* event) {
    BaseWindow::showEvent(event);
    // The native window sees a press before any view inside does, so the page's views (the picture's input view
    // above all) never get a press meant for the border.
    if (!watchingHandle_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
        watchingHandle_ = true;
    }
}

void ControlDeviceWindow::setFullScreenMode(bool fullScreen) {
    fullScreenMode_ = fullScreen;
    if (fullScreen)
        showResizeCursor({}, mapFromGlobal(QCursor::pos()));
}

void ControlDeviceWindow::setFullScreenProvider(std::function<bool()> takesFullScreen) {
    takesFullScreen_ = std::move(takesFullScreen);
}

bool ControlDeviceWindow::windowSystemTakesFullScreen() {
    return !takesFullScreen_ || takesFullScreen_();
}

void ControlDeviceWindow::requestContentRect(const Ruvane::Rect& rect) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    requestGeometry(Ruvane::toPixels(Ruvane::toQt(rect, primary ? primary->geometry().height() : 0.0)));
}

void ControlDeviceWindow::requestGeometry(QRect geometry) {
    geometry.setSize(geometry.size().expandedTo(minimumSize()).boundedTo(maximumSize()));
    QWindow* handle = windowHandle();
    if (!handle || !isVisible()) {
        setGeometry(geometry);
        return;
    }
    // Through the native window: the widget takes the size the manager reports. Set on the widget, the size
    // would be taken at once, and kept when a tiling manager refuses it; it would also drop full screen.
    handle->setGeometry(geometry);
}

bool ControlDeviceWindow::resizesFromEdges() const {
    return isResizable() && !fullScreenMode_ &&
           !(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
}

bool ControlDeviceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && filterHandleEvent(event))
        return true;
    return BaseWindow::eventFilter(watched, event);
}

bool ControlDeviceWindow::filterHandleEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (borderPress_ == BorderPress::replaying)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Other buttons pressed while the left one is held on the border go with it. With nothing else held, the
        // window manager kept the release of a resize: this press starts afresh.
        if (borderPress_ != BorderPress::none && (mouse->buttons() & ~mouse->button()))
            return true;
        borderPress_ = BorderPress::none;
        pendingPress_.reset();
        if (mouse->button() != Qt::LeftButton || !resizesFromEdges())
            return false;
        const Qt::Edges edges = resizeEdgesAt(mouse->position().toPoint(), size());
        if (!edges)
            return false;
        pressEdges_ = edges;
        pendingPress_.reset(static_cast<QMouseEvent*>(mouse->clone()));
        borderPress_ = BorderPress::pending;
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (borderPress_ == BorderPress::pending) {
            // A press released before it moves never reaches the window manager: a resize begun for it would
            // outlive the release and go on following the pointer.
            const QPointF moved = mouse->globalPosition() - pendingPress_->globalPosition();
            if (moved.manhattanLength() >= kResizeStartDistance) {
                borderPress_ = BorderPress::resizing;
                (void)windowHandle()->startSystemResize(pressEdges_);
            }
            return true;
        }
        if (borderPress_ == BorderPress::resizing)
            return true;
        if (mouse->buttons() != Qt::NoButton)
            return false;
        const QPoint at = mouse->position().toPoint();
        const Qt::Edges edges = resizesFromEdges() ? resizeEdgesAt(at, size()) : Qt::Edges();
        showResizeCursor(edges, at);
        return bool(edges);
    }
    case QEvent::MouseButtonRelease: {
        if (borderPress_ == BorderPress::none || borderPress_ == BorderPress::replaying)
            return false;
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton)
            return true;
        if (borderPress_ == BorderPress::pending) {
            // A click: the press goes to the page after all, and this release after it.
            replayPendingPress();
            return false;
        }
        // The release of a resize, when the window system left it to us.
        borderPress_ = BorderPress::none;
        pendingPress_.reset();
        return true;
    }
    case QEvent::Leave:
        showResizeCursor({}, QPoint(-1, -1));
        return false;
    default:
        return false;
    }
}

void ControlDeviceWindow::replayPendingPress() {
    std::unique_ptr<QMouseEvent> press = std::move(pendingPress_);
    borderPress_ = BorderPress::replaying;
    QCoreApplication::sendEvent(windowHandle(), press.get());
    borderPress_ = BorderPress::none;
}

void ControlDeviceWindow::showResizeCursor(Qt::Edges edges, QPoint at) {
    if (edges == hoveredEdges_)
        return;
    hoveredEdges_ = edges;
    QWindow* handle = windowHandle();
    if (!handle)
        return;
    if (edges) {
        handle->setCursor(cursorFor(edges));
        return;
    }
    // Back to the cursor of the view under the pointer, or of the nearest view that chose one.
    for (QWidget* view = childAt(at); view; view = view->parentWidget()) {
        if (view->testAttribute(Qt::WA_SetCursor)) {
            handle->setCursor(view->cursor());
            return;
        }
    }
    handle->setCursor(cursor());
}
