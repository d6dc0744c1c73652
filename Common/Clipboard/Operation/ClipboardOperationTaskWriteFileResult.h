#pragma once

#include "Common/Clipboard/Operation/ClipboardOperationTaskData.h"

#include <memory>

// One write step of a file download.
struct ClipboardOperationTaskWriteFileResult {
    std::shared_ptr<const ClipboardOperationTaskData> taskData = std::make_shared<ClipboardOperationTaskData>();
    ClipboardOperationWriteFileStep result = ClipboardOperationWriteFileStep::failed;
};
