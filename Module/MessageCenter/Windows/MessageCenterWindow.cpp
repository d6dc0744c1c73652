/*
 * Makes a window 680 wide and 730 high, the 50 extra for the toolbar, which Qt deletes when it
 * closes.
 */
#include "Module/MessageCenter/Windows/MessageCenterWindow.h"

#include "Module/MessageCenter/ViewController/BaseWebViewController.h"

MessageCenterWindow::MessageCenterWindow()
    : BaseWindow(Ruvane::Rect(0, 0, kPageSize, kPageSize + BaseWebViewController::kToolbarHeight),
                 titled | closable | miniaturizable) {
    setObjectName(QStringLiteral("MessageCenterWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMovableByWindowBackground(true);
}
