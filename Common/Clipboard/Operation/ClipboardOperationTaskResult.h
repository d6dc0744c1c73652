#pragma once

#include "Common/Clipboard/Operation/ClipboardOperationTaskData.h"
#include "Platform/Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What an operation reports when it ends; `failed` until the operation says otherwise.
struct ClipboardOperationTaskResult {
    // A new empty task stands in when the operation's task is gone.
    std::shared_ptr<const ClipboardOperationTaskData> taskData = std::make_shared<ClipboardOperationTaskData>();
    ClipboardOperationResult result = ClipboardOperationResult::failed;
    std::shared_ptr<const std::string> resultData;
    std::optional<uint64_t> fileOffset;
    std::optional<Error> error;
    // A piece (`successWithData`) hands this on: run on the main queue once the piece has been written, or could not
    // be. The operation asks for no further piece before that, so a disk that stalls holds one piece per file.
    std::function<void()> pieceWritten;
};
