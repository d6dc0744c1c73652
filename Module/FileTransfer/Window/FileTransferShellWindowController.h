#pragma once

#include "Common/Common/ShellWindow.h"
#include "Common/UI/QtWindowController.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"

#include <QPointer>

// A file-transfer window as the application delegate lists it. The entry owns the controller: once the controller
// has left the list, it goes.
class FileTransferShellWindowController final : public FileWindowControllerRef {
public:
    explicit FileTransferShellWindowController(FileTransferWindowController* controller);

    [[nodiscard]] ShellWindow* window() const override { return base_.window(); }
    [[nodiscard]] std::string typeName() const override { return base_.typeName(); }
    // A close from outside: the close handling runs, the question about running tasks does not.
    void close() override;
    void showWindow() override { base_.showWindow(); }
    [[nodiscard]] std::optional<std::string> deviceId() const override;
    [[nodiscard]] bool isConnecting() const override;
    void keepStateWithoutClosing() override;

    [[nodiscard]] FileTransferWindowController* controller() const { return controller_; }

private:
    QtWindowController base_;
    QPointer<FileTransferWindowController> controller_;
};
