#include "Module/FileTransfer/Window/FileTransferShellWindowController.h"

#include "Common/UI/QtShellWindow.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"

FileTransferShellWindowController::FileTransferShellWindowController(FileTransferWindowController* controller)
    : base_(controller, true), controller_(controller) {
    if (controller && controller->window())
        QtShellWindow::setManagedKind(controller->window(), ManagedWindowKind::fileTransfer);
}

void FileTransferShellWindowController::close() {
    // A sign-out or a quit closes it: not the user closing the last window.
    const QtShellWindow::ProgramClose mark;
    if (controller_)
        controller_->close();
}

std::optional<std::string> FileTransferShellWindowController::deviceId() const {
    auto connection = controller_ ? controller_->contentVC().connectManager() : nullptr;
    return connection ? connection->deviceId : std::nullopt;
}

bool FileTransferShellWindowController::isConnecting() const {
    auto connection = controller_ ? controller_->contentVC().connectManager() : nullptr;
    return connection && connection->isConnecting.value();
}

void FileTransferShellWindowController::keepStateWithoutClosing() {
    if (controller_)
        controller_->contentVC().keepStateWithoutClosing();
}
