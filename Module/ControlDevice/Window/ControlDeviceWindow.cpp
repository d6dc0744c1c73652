#include "Module/ControlDevice/Window/ControlDeviceWindow.h"

#include "Common/UI/SheetAttachment.h"
#include "Module/ControlDevice/Window/ControlWindowGeometry.h"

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
