#pragma once

#include <memory>

class AppDelegate;
struct ConnectDeviceInput;
class FileTransferWindowController;

// The file-transfer windows' place in the running program: the delegate lists them, and the pages that offer file
// transfer open them here.
class FileTransferProgramWiring final {
public:
    FileTransferProgramWiring() = delete;

    static void connect(const std::shared_ptr<AppDelegate>& delegate);
    // The device's open window comes forward; otherwise a new one opens, joins the delegate's list and connects.
    static FileTransferWindowController* openFileTransferWindow(const std::shared_ptr<AppDelegate>& delegate,
                                                                const ConnectDeviceInput& input);
};
