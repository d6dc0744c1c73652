#include "Module/FileTransfer/Window/FileTransferWindowOpening.h"

#include "Common/Log/Log.h"
#include "Module/FileTransfer/Window/FileTransferShellWindowController.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"

bool FileTransferWindowOpening::bringToFront(const List& windows, const std::string& deviceId) {
    for (const auto& window : windows) {
        if (window && window->deviceId() == deviceId) {
            window->showWindow();
            return true;
        }
    }
    return false;
}

FileTransferWindowController* FileTransferWindowOpening::open(List& windows, const ConnectDeviceInput& input,
                                                              const FileTransferWindowProgram& program) {
    for (const auto& window : windows) {
        if (window && input.deviceId && window->deviceId() == input.deviceId) {
            window->showWindow();
            auto* entry = dynamic_cast<FileTransferShellWindowController*>(window.get());
            return entry ? entry->controller() : nullptr;
        }
    }
    Log::info("文件传输-打开窗口-" + input.deviceId.value_or(""));
    auto* controller = new FileTransferWindowController(input, program);
    windows.push_back(std::make_shared<FileTransferShellWindowController>(controller));
    controller->startConnect();
    controller->showWindow();
    return controller;
}
