#include "updater/Window/UpdaterWindow.h"

namespace VelkorUpdater {

UpdaterWindow::UpdaterWindow() : UpdaterWindow(Ruvane::Rect(0, 0, kWidth, kHeight), kDefaultStyle) {}

UpdaterWindow::UpdaterWindow(const Ruvane::Rect&, unsigned)
    : BaseWindow(Ruvane::Rect(0, 0, kWidth, kHeight), titled | closable | fullSizeContentView) {
    // The page draws the title bar: no system title bar, the window buttons are the program's own.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(int(kWidth), int(kHeight));
}

} // namespace VelkorUpdater
