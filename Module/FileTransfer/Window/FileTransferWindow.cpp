#include "Module/FileTransfer/Window/FileTransferWindow.h"

#include "Resources/LocalizedTable.h"

#include <QCloseEvent>

FileTransferWindow::FileTransferWindow()
    : BaseWindow(Ruvane::Rect(0, 0, kWidth, kHeight),
                 titled | closable | miniaturizable | resizable | fullSizeContentView) {
    setObjectName("FileTransferWindow");
    setWindowTitle(QString::fromStdString(LocalizedTable::text("FileTrans.windowsTitle")));
    setMinimumSize(int(kWidth), int(kHeight));
    resize(int(kWidth), int(kHeight));
    setMovableByWindowBackground(true);
}

void FileTransferWindow::closeWithoutAsking() {
    closingFromOutside_ = true;
    close();
    closingFromOutside_ = false;
}

void FileTransferWindow::closeEvent(QCloseEvent* event) {
    if (!closingFromOutside_ && shouldClose && !shouldClose()) {
        event->ignore();
        return;
    }
    BaseWindow::closeEvent(event);
}
