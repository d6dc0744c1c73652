/*
 * Builds a titled, closable window, painted white through its palette and draggable by any part of
 * its background.
 */
#include "Module/DownloadMobile/DownloadMobileWindow.h"

DownloadMobileWindow::DownloadMobileWindow() : BaseWindow(Ruvane::Rect(0, 0, kWidth, kHeight), titled | closable) {
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
    setMovableByWindowBackground(true);
}
