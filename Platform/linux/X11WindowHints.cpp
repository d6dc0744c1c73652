#include "Platform/linux/X11WindowHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

void setNormalInitialState(QWindow* window) {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || !window || !window->handle())
        return;
    const auto id = static_cast<::Window>(window->winId());
    XWMHints* hints = XGetWMHints(display, id);
    if (!hints)
        return;
    if ((hints->flags & StateHint) && hints->initial_state == IconicState) {
        hints->initial_state = NormalState;
        XSetWMHints(display, id, hints);
        XFlush(display);
    }
    XFree(hints);
}

bool ReshownWindowsStartNormal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWindowType()) {
        auto* window = static_cast<QWindow*>(watched);
        if (window->isTopLevel() && !(window->windowStates() & Qt::WindowMinimized))
            setNormalInitialState(window);
    }
    return QObject::eventFilter(watched, event);
}
