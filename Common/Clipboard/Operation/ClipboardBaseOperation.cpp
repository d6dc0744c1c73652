#include "Common/Clipboard/Operation/ClipboardBaseOperation.h"

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Clipboard/Operation/ClipboardOperationDelegate.h"

ClipboardBaseOperation::ClipboardBaseOperation(std::shared_ptr<const ClipboardOperationTaskData> taskData,
                                               std::weak_ptr<ClipboardDelegate> managerDelegate,
                                               std::weak_ptr<ClipboardOperationDelegate> operationDelegate)
    : taskData_(taskData ? std::move(taskData) : std::make_shared<ClipboardOperationTaskData>()),
      managerDelegate_(std::move(managerDelegate)), operationDelegate_(std::move(operationDelegate)) {}

ClipboardSupportFlag ClipboardBaseOperation::version() {
    if (!version_) {
        auto delegate = managerDelegate();
        version_ = delegate ? clipboardSupportFlag(delegate->peerFeatureList()) : ClipboardSupportFlag::RichTextFormat;
    }
    return *version_;
}

void ClipboardBaseOperation::report(ClipboardOperationTaskResult result) {
    if (reported_)
        return;
    reported_ = true;
    result.taskData = taskData_;
    if (auto delegate = operationDelegate_.lock())
        delegate->operationDidFinish(result);
    finish();
}
