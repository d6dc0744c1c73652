#include "Common/Clipboard/Operation/ClipboardOperationQueue.h"

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Clipboard/Model/ClipboardFormatMapping.h"
#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyOperation.h"
#include "Common/Clipboard/Operation/ClipboardFileUploadCopyOperation.h"
#include "Common/Clipboard/Operation/ClipboardReceiveCopyOperation.h"
#include "Common/Clipboard/Operation/ClipboardUploadCopyOperation.h"
#include "Common/Log/Log.h"
#include "Proto/FeatureLevels.h"

namespace {

int runningLimit(const std::weak_ptr<ClipboardDelegate>& weak) {
    auto delegate = weak.lock();
    const auto levels = delegate ? delegate->peerFeatureList() : std::nullopt;
    return levels ? FeatureLevels::fromFlag(*levels).maxClipboardOperations() : 1;
}

std::string describe(const ClipboardOperationTaskData& task) {
    return std::to_string(task.taskId) + "-" + std::string(ClipboardFormatMapping::rawValue(task.windowsType)) + "-" +
           std::to_string(task.windowsData ? task.windowsData->id() : 0);
}

} // namespace

ClipboardOperationQueue::ClipboardOperationQueue(ClipboardOperationType operationType,
                                                 std::weak_ptr<ClipboardDelegate> managerDelegate,
                                                 std::weak_ptr<ClipboardOperationDelegate> operationDelegate)
    : operationType_(operationType), managerDelegate_(std::move(managerDelegate)),
      operationDelegate_(std::move(operationDelegate)), operationQueue_(runningLimit(managerDelegate_)) {}

void ClipboardOperationQueue::addTask(std::shared_ptr<const ClipboardOperationTaskData> task) {
    if (!task)
        return;
    Log::verbose("粘贴板-任务队列-开始加入-任务id:" + std::to_string(task->taskId));
    auto operation = makeOperation(task);
    if (!operation) {
        Log::verbose("粘贴板-任务队列-没有这种任务-任务id:" + describe(*task));
        return;
    }
    operation->setCompletionBlock([task] { Log::verbose("粘贴板-任务队列-11-任务完成-任务id:" + describe(*task)); });
    Log::verbose("粘贴板-任务队列-11-加入队列-任务id:" + describe(*task));
    operationQueue_.addOperation(std::move(operation));
}

std::shared_ptr<ClipboardBaseOperation>
ClipboardOperationQueue::makeOperation(std::shared_ptr<const ClipboardOperationTaskData> task) const {
    switch (operationType_) {
    case ClipboardOperationType::receiveCopy:
        return std::make_shared<ClipboardReceiveCopyOperation>(std::move(task), managerDelegate_, operationDelegate_);
    case ClipboardOperationType::uploadCopy:
        return std::make_shared<ClipboardUploadCopyOperation>(std::move(task), managerDelegate_, operationDelegate_);
    case ClipboardOperationType::uploadCopyFile:
        return std::make_shared<ClipboardFileUploadCopyOperation>(std::move(task), managerDelegate_,
                                                                  operationDelegate_);
    case ClipboardOperationType::receiveCopyFile:
        return std::make_shared<ClipboardFileReceiveCopyOperation>(std::move(task), managerDelegate_,
                                                                   operationDelegate_);
    }
    return nullptr;
}

void ClipboardOperationQueue::dispatchDataBlock(const VexoPb_ClipboardDataBlock& dataBlock) {
    for (const auto& operation : operationQueue_.operations()) {
        if (!operation->isExecuting())
            continue;
        if (auto receive = std::dynamic_pointer_cast<ClipboardReceiveCopyOperation>(operation))
            receive->receiveDataBlock(dataBlock);
    }
}

void ClipboardOperationQueue::cleanTaskForReceiveCopyFile(uint32_t taskId) {
    for (const auto& operation : operationQueue_.operations()) {
        auto clipboard = std::dynamic_pointer_cast<ClipboardBaseOperation>(operation);
        if (!clipboard || clipboard->taskData()->operationType != ClipboardOperationType::receiveCopyFile ||
            clipboard->taskData()->taskId != taskId)
            continue;
        Log::verbose("粘贴板-文件下载-被执行取消处理");
        clipboard->cancel();
    }
}
