#pragma once

#include "Common/Common/ShellWindow.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/FileTransfer/Window/FileTransferWindowProgram.h"

#include <memory>
#include <string>
#include <vector>

class FileTransferWindowController;

// One file-transfer window per device, kept in the program's list of them.
class FileTransferWindowOpening final {
public:
    using List = std::vector<std::shared_ptr<FileWindowControllerRef>>;

    FileTransferWindowOpening() = delete;

    // Brings the device's window forward; false when none is open. Device ids compare as texts.
    static bool bringToFront(const List& windows, const std::string& deviceId);
    // The device's open window comes forward; otherwise a new one joins the list, connects and shows.
    static FileTransferWindowController* open(List& windows, const ConnectDeviceInput& input,
                                              const FileTransferWindowProgram& program);
};
