#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FileTransferConnectManager;
class FileTransferViewModel;

// The program's lists of open windows as a closing file-transfer window needs them.
struct FileTransferWindowRegistry {
    // Takes the closing window out of the program's file-transfer windows.
    std::function<void()> removeWindow;
    // Whether a control window of the device is open.
    std::function<bool(const std::string& deviceId)> hasControlWindow;
    std::function<void()> releaseStreamerWhenTerminal;
};

// How a file-transfer window closes: it keeps the paths, the task records and the list's height, pauses the
// tasks (or cancels them when the peer cannot resume), ends the connection, and leaves the program's list once
// the connection is down. The window's view controller owns it. Main thread only.
class FileTransferCloseSteps final : public std::enable_shared_from_this<FileTransferCloseSteps> {
public:
    [[nodiscard]] static std::shared_ptr<FileTransferCloseSteps>
    make(std::weak_ptr<FileTransferViewModel> viewModel, std::weak_ptr<FileTransferConnectManager> connection,
         FileTransferWindowRegistry registry);

    void handleWindowWillClose();
    // The paths, the task records and the list's height as the close keeps them, the tasks left as they are; for
    // a program ending without the window's close. Nothing once the close has run.
    void keepWindowState();
    // Also the connection's reconnection and error paths.
    void stopAllTaskWhenClose();
    void finishWindowClose(bool isConnecting);

private:
    FileTransferCloseSteps(std::weak_ptr<FileTransferViewModel> viewModel,
                           std::weak_ptr<FileTransferConnectManager> connection, FileTransferWindowRegistry registry);
    void observeConnection(FileTransferConnectManager& connection);
    void keepState();

    std::weak_ptr<FileTransferViewModel> viewModel_;
    std::weak_ptr<FileTransferConnectManager> connection_;
    FileTransferWindowRegistry registry_;
    bool finished_ = false;
    bool closing_ = false;
};
