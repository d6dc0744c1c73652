#pragma once

// The real program's windows as the X server sees them. Included last: Xlib's macros (None, Bool, Status) clash
// with most headers.
#include <X11/Xlib.h>

// The program's biggest mapped top-level window: the home window. Its place is relative to the root window, which
// is its parent where no window manager reparents it.
struct Frame {
    Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

inline Frame largestTopLevel(Display* display) {
    Frame best;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return best;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable ||
            attributes.override_redirect)
            continue;
        if (attributes.width * attributes.height > best.width * best.height)
            best = {children[i], attributes.x, attributes.y, attributes.width, attributes.height};
    }
    if (children)
        XFree(children);
    return best;
}
