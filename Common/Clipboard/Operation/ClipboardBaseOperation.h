#pragma once

#include "Common/Clipboard/Model/ClipboardSupportFlag.h"
#include "Common/Clipboard/Operation/ClipboardErrorText.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskData.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskResult.h"
#include "Platform/Operation.h"

#include <memory>
#include <optional>

class ClipboardDelegate;
class ClipboardOperationDelegate;

// The common part of the clipboard operations: the task, the peer's level and the two delegates. Every operation
// reports exactly one result, then finishes.
class ClipboardBaseOperation : public Operation {
public:
    ClipboardBaseOperation(std::shared_ptr<const ClipboardOperationTaskData> taskData,
                           std::weak_ptr<ClipboardDelegate> managerDelegate,
                           std::weak_ptr<ClipboardOperationDelegate> operationDelegate);

    [[nodiscard]] const std::shared_ptr<const ClipboardOperationTaskData>& taskData() const { return taskData_; }
    // Worked out on first read and then kept: without a delegate `RichTextFormat`, before the echo `SimpleText`.
    [[nodiscard]] ClipboardSupportFlag version();

protected:
    [[nodiscard]] std::shared_ptr<ClipboardDelegate> managerDelegate() const { return managerDelegate_.lock(); }
    [[nodiscard]] std::shared_ptr<ClipboardOperationDelegate> operationDelegate() const {
        return operationDelegate_.lock();
    }
    // Tells the operation delegate, then finishes; only the first report counts.
    void report(ClipboardOperationTaskResult result);
    [[nodiscard]] bool hasReported() const { return reported_; }
    [[nodiscard]] static std::string describe(const Error& error) { return clipboardErrorText(error); }

private:
    std::shared_ptr<const ClipboardOperationTaskData> taskData_;
    std::optional<ClipboardSupportFlag> version_;
    std::weak_ptr<ClipboardDelegate> managerDelegate_;
    std::weak_ptr<ClipboardOperationDelegate> operationDelegate_;
    bool reported_ = false;
};
