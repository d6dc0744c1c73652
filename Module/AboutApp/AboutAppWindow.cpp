#include "Module/AboutApp/AboutAppWindow.h"

#include "Module/AboutApp/AboutAppViewController.h"

AboutAppWindow::AboutAppWindow()
    : BaseWindow(Ruvane::Rect(0, 0, AboutAppViewController::kWidth, AboutAppViewController::kHeight + kTitleBarHeight),
                 titled | closable) {
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
    setMovableByWindowBackground(true);
}
