#pragma once

#include "Common/UI/BaseWindowController.h"
#include "Module/ControlDevice/Model/ConnectDeviceInput.h"
#include "Module/FileTransfer/Window/FileTransferWindowProgram.h"

#include <functional>
#include <memory>
#include <optional>

class FileTransferViewController;
class FileTransferWindow;

// Owns the file-transfer window of one device and its view controller, and is the window's delegate. Made with
// the device's input; it connects only when asked to (`startConnect`). Main thread only.
class FileTransferWindowController final : public BaseWindowController, public BaseWindowDelegate {
public:
    explicit FileTransferWindowController(std::optional<ConnectDeviceInput> input,
                                          FileTransferWindowProgram program = {});
    ~FileTransferWindowController() override;

    FileTransferViewController& contentVC();
    [[nodiscard]] std::shared_ptr<FileTransferViewController> contentVCPointer();
    [[nodiscard]] const std::optional<ConnectDeviceInput>& input() const { return input_; }
    [[nodiscard]] const FileTransferWindowProgram& program() const { return program_; }
    [[nodiscard]] FileTransferWindow* fileTransferWindow() const;
    std::function<void()> windowIsClose;

    // Makes the connection (with an input), installs the content and starts connecting.
    void startConnect();
    // Closes the window without the question about running tasks; the close handling still runs.
    void close();

    [[nodiscard]] bool windowShouldClose();
    void windowWillClose(BaseWindow& window) override;
    void windowDidResize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void installContent();

    std::shared_ptr<FileTransferViewController> contentVC_;
    std::optional<ConnectDeviceInput> input_;
    FileTransferWindowProgram program_;
    bool contentInstalled_ = false;
};
