#include "tests/integration/ControlEvent/XvfbApplication.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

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
