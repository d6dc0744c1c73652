#pragma once

#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyTaskData.h"
#include "Common/UI/BaseWindow.h"
#include "Common/UI/BaseWindowController.h"

#include <memory>
#include <optional>

class PasteFileProcessViewController;

// The window of one paste, 392 by 80 and neither resizable nor zoomable.
class PasteFileProcessWindow final : public BaseWindow {
public:
    PasteFileProcessWindow();
};

// Owns the window of one paste and says when it closes: "pasteFileProcessWindowClose" with the task id, whatever
// closed it.
class PasteFileProcessWindowController final : public BaseWindowController, public BaseWindowDelegate {
public:
    explicit PasteFileProcessWindowController(const ClipboardFileReceiveCopyTaskData& input);
    ~PasteFileProcessWindowController() override;

    [[nodiscard]] const std::optional<ClipboardFileReceiveCopyTaskData>& input() const { return input_; }
    PasteFileProcessViewController& contentVC();
    void windowWillClose(BaseWindow& window) override;

private:
    std::optional<ClipboardFileReceiveCopyTaskData> input_;
    std::shared_ptr<PasteFileProcessViewController> contentVC_;
};
