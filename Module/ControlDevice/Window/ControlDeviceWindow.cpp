#include "Module/ControlDevice/Window/ControlDeviceWindow.h"

#include "Module/ControlDevice/Window/ControlWindowGeometry.h"

ControlDeviceWindow::ControlDeviceWindow()
    : BaseWindow(Ruvane::Rect({0, 0}, ControlWindowGeometry::kInitialWindowSize),
                 titled | closable | miniaturizable | resizable | fullSizeContentView) {
    setWindowFlag(Qt::FramelessWindowHint, true);
    setAttribute(Qt::WA_TranslucentBackground, false);
    setMinimumSize(int(ControlWindowGeometry::kMinimumWindowSize.width),
                   int(ControlWindowGeometry::kMinimumWindowSize.height));
    resize(int(ControlWindowGeometry::kInitialWindowSize.width), int(ControlWindowGeometry::kInitialWindowSize.height));
}
