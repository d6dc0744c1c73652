#pragma once

#include <functional>
#include <string>

class FileTransferWindowController;

// What a file-transfer window needs of the running program. Any entry may be empty.
struct FileTransferWindowProgram {
    // Takes the window out of the program's file-transfer windows once its connection is down.
    std::function<void(FileTransferWindowController*)> removeWindow;
    // Whether a control window of the device is open.
    std::function<bool(const std::string& deviceId)> hasControlWindow;
    // Brings the device's control window forward; false when there is none.
    std::function<bool(const std::string& deviceId)> focusControlWindow;
    std::function<void()> releaseStreamerWhenTerminal;
};
