#include "Module/SpiltHome/Window/SpiltHomeWindow.h"

#include "Common/UI/QtShellWindow.h"
#include "Resources/Localizable.h"

SpiltHomeWindow::SpiltHomeWindow()
    : BaseWindow(Ruvane::Rect{{0, 0}, {kWidth, kHeight}}, titled | closable | miniaturizable | fullSizeContentView) {
    setWindowTitle(QString::fromStdString(Localizable::dorvaneName()));
    // The program draws the title area itself (window buttons and toolbar); Qt drops the frameless hint while any
    // title-bar button hint is set, so the flags are replaced.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(kWidth, kHeight);
    setMovableByWindowBackground(true);
    // Counted by the reopen rules, and its miniaturize and key times kept for them.
    QtShellWindow::setManagedKind(this, ManagedWindowKind::home);
}
