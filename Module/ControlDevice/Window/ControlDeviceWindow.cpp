#include "Module/ControlDevice/Window/ControlDeviceWindow.h"

#include "Common/UI/SheetAttachment.h"
#include "Module/ControlDevice/Window/ControlWindowGeometry.h"

#include <QMouseEvent>
#include <QWindow>

namespace {

// Wide enough to hit with a pointer, narrow enough to leave the picture's edge pixels to the device.
constexpr int kResizeBorder = 5;
constexpr int kResizeCorner = 16;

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

bool ControlDeviceWindow::resizesFromEdges() const {
    return isResizable() && !(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized));
}

bool ControlDeviceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != windowHandle())
        return BaseWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = resizesFromEdges() ? resizeEdgesAt(mouse->position().toPoint(), size()) : Qt::Edges();
        if (!edges)
            break;
        if (mouse->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress)
            (void)windowHandle()->startSystemResize(edges);
        pressOnBorder_ = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The release of a press on the border, when the window system left it to us.
        if (pressOnBorder_ && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            pressOnBorder_ = false;
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (pressOnBorder_)
            return true;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons() != Qt::NoButton)
            break;
        const QPoint at = mouse->position().toPoint();
        const Qt::Edges edges = resizesFromEdges() ? resizeEdgesAt(at, size()) : Qt::Edges();
        showResizeCursor(edges, at);
        if (edges)
            return true;
        break;
    }
    case QEvent::Leave:
        showResizeCursor({}, QPoint(-1, -1));
        break;
    default:
        break;
    }
    return BaseWindow::eventFilter(watched, event);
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
