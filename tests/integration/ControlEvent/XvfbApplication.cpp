/*
 * Sends pointer and key events through XTest, so that they reach the widgets by way of the X
 * server. The click and the text entry then run the Qt loop for a moment to let them be handled; a
 * single key press is only flushed.
 */
#include "tests/integration/ControlEvent/XvfbApplication.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

void XvfbApplication::click(_XDisplay* display, QWidget* widget) {
    const QPoint centre = widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
    XTestFakeMotionEvent(display, -1, centre.x(), centre.y(), CurrentTime);
    XFlush(display);
    // Lets Qt handle the move before the button goes down.
    settle(100);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    settle(150);
}

void XvfbApplication::key(_XDisplay* display, unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

void XvfbApplication::type(_XDisplay* display, const std::string& text) {
    for (char c : text)
        key(display, XStringToKeysym(std::string(1, c).c_str()));
    settle(200);
}
