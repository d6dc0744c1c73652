#include "Platform/linux/X11WindowHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>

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

namespace {

// The window a running manager names on the root and on itself; a manager that went away leaves its list behind.
bool managerIsRunning(Display* display, ::Window root) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &remaining, &data) !=
            Success ||
        !data)
        return false;
    const ::Window manager = count == 1 ? *reinterpret_cast<::Window*>(data) : 0;
    XFree(data);
    if (!manager)
        return false;
    data = nullptr;
    const bool ok = XGetWindowProperty(display, manager, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                       &remaining, &data) == Success &&
                    data && count == 1 && *reinterpret_cast<::Window*>(data) == manager;
    if (data)
        XFree(data);
    return ok;
}

} // namespace

bool windowSystemTakesFullScreen() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return true;
    const ::Window root = DefaultRootWindow(display);
    if (!managerIsRunning(display, root))
        return false;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &remaining,
                           &data) != Success ||
        !data)
        return false;
    const auto* atoms = reinterpret_cast<Atom*>(data);
    const bool found = std::find(atoms, atoms + count, fullScreen) != atoms + count;
    XFree(data);
    return found;
}

bool ReshownWindowsStartNormal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWindowType()) {
        auto* window = static_cast<QWindow*>(watched);
        if (window->isTopLevel() && !(window->windowStates() & Qt::WindowMinimized))
            setNormalInitialState(window);
    }
    return QObject::eventFilter(watched, event);
}
