#include "Platform/CursorControl.h"
#include "Platform/linux/X11InputBackends.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <cmath>
#include <optional>

namespace {

Display* qtDisplay() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

double pixelRatio() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// Game mode on X11: the cursor hidden by XFixes, the pointer held in the focused window by a confining grab and
// put back in its middle after each move (the movement itself travels as raw motion; the window move the putting
// back causes is told apart by its hold point), the exit placement as an XTest motion. Without an X11 display the
// window hides its own cursor and places it itself.
class X11CursorControl final : public QObject, public CursorControl {
public:
    void hideCursor() override {
        if (Display* display = qtDisplay()) {
            XFixesHideCursor(display, DefaultRootWindow(display));
            XFlush(display);
        } else if (!overridden_) {
            QGuiApplication::setOverrideCursor(Qt::BlankCursor);
            overridden_ = true;
        }
    }

    void showCursor() override {
        if (Display* display = qtDisplay()) {
            XFixesShowCursor(display, DefaultRootWindow(display));
            XFlush(display);
        } else if (overridden_) {
            QGuiApplication::restoreOverrideCursor();
            overridden_ = false;
        }
    }

    void setDetached(bool detached) override {
        Display* display = qtDisplay();
        QWindow* window = QGuiApplication::focusWindow();
        if (detached && display && window) {
            const auto id = static_cast<::Window>(window->winId());
            XGrabPointer(display, id, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                         GrabModeAsync, id, 0, CurrentTime);
            if (!window_) {
                // Every window move must be seen on its own: a real move merged with a putting back is lost.
                compressedMoves_ = QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
                QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
                qApp->installEventFilter(this);
            }
            window_ = window;
            recentre();
        } else if (!detached && window_) {
            qApp->removeEventFilter(this);
            QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, compressedMoves_);
            window_ = nullptr;
            holdPoint_.reset();
            if (display) {
                XUngrabPointer(display, CurrentTime);
                XFlush(display);
            }
        }
    }

    void postMouseMoved(Point globalPoint) override {
        const double ratio = pixelRatio();
        if (Display* display = qtDisplay()) {
            XTestFakeMotionEvent(display, -1, static_cast<int>(globalPoint.x * ratio),
                                 static_cast<int>(globalPoint.y * ratio), CurrentTime);
            XFlush(display);
            return;
        }
        QCursor::setPos(static_cast<int>(globalPoint.x), static_cast<int>(globalPoint.y));
    }

    bool isHoldPoint(Point globalPoint) const override {
        return window_ && holdPoint_ && std::abs(holdPoint_->x() - globalPoint.x) < kSamePoint &&
               std::abs(holdPoint_->y() - globalPoint.y) < kSamePoint;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove && watched == window_) {
            const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            if (!isHoldPoint({at.x(), at.y()}))
                recentre();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void recentre() {
        Display* display = qtDisplay();
        if (!display || !window_)
            return;
        const double ratio = window_->devicePixelRatio();
        const QSize size = window_->size() * ratio;
        const QPoint middle(size.width() / 2, size.height() / 2);
        holdPoint_ = QPointF(window_->geometry().topLeft()) + QPointF(middle) / ratio;
        XWarpPointer(display, 0, static_cast<::Window>(window_->winId()), 0, 0, 0, 0, middle.x(), middle.y());
        XFlush(display);
    }

    // Closer than half a point: a real move of a whole point is never taken for the putting back.
    static constexpr double kSamePoint = 0.5;

    QWindow* window_ = nullptr;
    // Where the pointer is put back, in global points; set with each putting back.
    std::optional<QPointF> holdPoint_;
    bool compressedMoves_ = true;
    bool overridden_ = false;
};

} // namespace

std::shared_ptr<CursorControl> X11InputBackends::makeCursorControl() {
    return std::make_shared<X11CursorControl>();
}
