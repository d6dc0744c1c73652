#pragma once

#include "Common/Clipboard/Operation/ClipboardOperationTaskResult.h"
#include "Common/Clipboard/Operation/ClipboardOperationTaskWriteFileResult.h"

// Receives what the clipboard operations report, each result once.
class ClipboardOperationDelegate {
public:
    virtual ~ClipboardOperationDelegate() = default;

    virtual void operationDidFinish(const ClipboardOperationTaskResult& result) = 0;
    virtual void operationWriteFileStep(const ClipboardOperationTaskWriteFileResult& result) = 0;
};
