#include "tests/integration/ControlEvent/XvfbApplication.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cctype>

void XvfbApplication::click(_XDisplay* display, QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
    XTestFakeMotionEvent(display, -1, centre.x(), centre.y(), CurrentTime);
    XFlush(display);
    settle(100);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    settle(150);
}

void XvfbApplication::key(_XDisplay* display, unsigned long keySymbol) {
    const KeyCode code = XKeysymToKeycode(display, keySymbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
    settle(150);
}

void XvfbApplication::type(_XDisplay* display, const std::string& text) {
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (char c : text) {
        const KeySym symbol = c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str());
        const KeyCode code = XKeysymToKeycode(display, symbol);
        const bool upper = std::isupper(static_cast<unsigned char>(c));
        if (upper)
            XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (upper)
            XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    XFlush(display);
    settle(200);
}

void XvfbApplication::moveTo(_XDisplay* display, QPoint global) {
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
    XFlush(display);
    settle(150);
}
