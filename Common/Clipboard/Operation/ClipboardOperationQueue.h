#pragma once

#include "Common/Clipboard/Operation/ClipboardOperationTaskData.h"
#include "Common/Clipboard/Operation/ClipboardOperationType.h"
#include "Platform/OperationQueue.h"
#include "Proto/VexoPb.h"

#include <cstdint>
#include <memory>

class ClipboardBaseOperation;
class ClipboardDelegate;
class ClipboardOperationDelegate;

// Runs the clipboard operations of one kind in arrival order: five at a time against a peer that takes files,
// one at a time otherwise (the limit is fixed when the queue is made, so a queue made before the echo keeps 1).
class ClipboardOperationQueue final {
public:
    ClipboardOperationQueue(ClipboardOperationType operationType, std::weak_ptr<ClipboardDelegate> managerDelegate,
                            std::weak_ptr<ClipboardOperationDelegate> operationDelegate);

    [[nodiscard]] ClipboardOperationType operationType() const { return operationType_; }
    [[nodiscard]] int maxConcurrentOperationCount() const { return operationQueue_.maxConcurrentOperationCount(); }
    [[nodiscard]] size_t operationCount() const { return operationQueue_.operationCount(); }
    [[nodiscard]] size_t executingCount() const { return operationQueue_.executingCount(); }

    void addTask(std::shared_ptr<const ClipboardOperationTaskData> task);
    // Offers a peer's block to every running receive operation; waiting ones have not asked yet and see none.
    void dispatchDataBlock(const VexoPb_ClipboardDataBlock& dataBlock);
    // Cancels the downloads of a paste task, waiting or running; other operations are left alone.
    void cleanTaskForReceiveCopyFile(uint32_t taskId);

private:
    [[nodiscard]] std::shared_ptr<ClipboardBaseOperation>
    makeOperation(std::shared_ptr<const ClipboardOperationTaskData> task) const;

    ClipboardOperationType operationType_;
    std::weak_ptr<ClipboardDelegate> managerDelegate_;
    std::weak_ptr<ClipboardOperationDelegate> operationDelegate_;
    OperationQueue operationQueue_;
};
