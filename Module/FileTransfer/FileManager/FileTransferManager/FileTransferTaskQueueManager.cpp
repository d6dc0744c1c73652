#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferTaskQueueManager.h"

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDownloadOperation.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferUploadOperation.h"
#include "Platform/DispatchQueue.h"

#include <algorithm>
#include <utility>

std::shared_ptr<FileTransferTaskQueueManager>
FileTransferTaskQueueManager::make(FileTransferType transferType, std::weak_ptr<FileTransferDelegate> delegate,
                                   std::optional<int64_t> maxTransferCount, bool forceTwo) {
    const int64_t count = forceTwo ? 2 : std::max<int64_t>(1, maxTransferCount.value_or(2));
    return std::shared_ptr<FileTransferTaskQueueManager>(
        new FileTransferTaskQueueManager(transferType, std::move(delegate), count));
}

FileTransferTaskQueueManager::FileTransferTaskQueueManager(FileTransferType transferType,
                                                           std::weak_ptr<FileTransferDelegate> delegate,
                                                           int64_t maxTransferCount)
    : delegate_(std::move(delegate)), maxTransferCount_(maxTransferCount),
      executionQueue_(static_cast<int>(maxTransferCount), DispatchQueue::main()), transferType_(transferType) {}

std::vector<std::shared_ptr<FileTransferOperation>> FileTransferTaskQueueManager::operations() const {
    std::vector<std::shared_ptr<FileTransferOperation>> found;
    for (const auto& operation : executionQueue_.operations())
        if (auto transfer = std::dynamic_pointer_cast<FileTransferOperation>(operation))
            found.push_back(std::move(transfer));
    return found;
}

size_t FileTransferTaskQueueManager::unfinishedCount() const {
    const auto all = executionQueue_.operations();
    // A finished operation may still sit in the queue while its completion block runs: it holds no slot.
    return size_t(std::count_if(all.begin(), all.end(), [](const auto& op) { return !op->isFinished(); }));
}

void FileTransferTaskQueueManager::expectTasks(const std::vector<int64_t>& taskIds) {
    for (const int64_t id : taskIds)
        expectedTasks_.try_emplace(id, false);
}

bool FileTransferTaskQueueManager::dropExpectedTask(int64_t taskId) {
    const auto found = expectedTasks_.find(taskId);
    if (found == expectedTasks_.end())
        return true;
    const bool wanted = !found->second;
    expectedTasks_.erase(found);
    return wanted;
}

bool FileTransferTaskQueueManager::isWanted(int64_t taskId) const {
    const auto found = expectedTasks_.find(taskId);
    return found == expectedTasks_.end() || !found->second;
}

void FileTransferTaskQueueManager::addTask(const FileTransferGrouInfo& task) {
    if (!dropExpectedTask(task.transferIndex)) {
        Log::info("文件传输log - 检查期间已暂停或取消, 不加入队列 " + task.url);
        return;
    }
    Log::debug("文件传输log - addTask " + task.url);
    waittingTaskDict_[task.transferIndex] = task;
    waittingTaskArray_.push_back(task.transferIndex);
    executeWaitingTasks();
}

void FileTransferTaskQueueManager::executeWaitingTasks() {
    if (int64_t(unfinishedCount()) >= maxTransferCount_)
        return;
    while (!waittingTaskArray_.empty()) {
        const int64_t id = waittingTaskArray_.front();
        waittingTaskArray_.erase(waittingTaskArray_.begin());
        auto found = waittingTaskDict_.find(id);
        if (found == waittingTaskDict_.end())
            continue;
        const FileTransferGrouInfo task = std::move(found->second);
        waittingTaskDict_.erase(found);
        addTaskToExecutionQueue(task);
        if (int64_t(unfinishedCount()) >= maxTransferCount_)
            return;
    }
}

void FileTransferTaskQueueManager::addTaskToExecutionQueue(const FileTransferGrouInfo& task) {
    std::shared_ptr<FileTransferOperation> operation;
    if (transferType_ == FileTransferType::download)
        operation = std::make_shared<FileTransferDownloadOperation>(task);
    else
        operation = std::make_shared<FileTransferUploadOperation>(task);
    operation->delegate = delegate_;
    std::weak_ptr<FileTransferTaskQueueManager> weak = weak_from_this();
    const std::string name = task.url;
    operation->setCompletionBlock([weak, name] {
        DispatchQueue::main().async([weak, name] {
            if (auto self = weak.lock()) {
                Log::debug("文件传输log - 任务消费完成 " + name);
                self->executeWaitingTasks();
            }
        });
    });
    Log::debug("文件传输log - 加入执行队列 " + name);
    executionQueue_.addOperation(operation);
}

void FileTransferTaskQueueManager::cancelAllTask() {
    std::weak_ptr<FileTransferTaskQueueManager> weak = weak_from_this();
    DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& operation : self->operations())
            operation->cancelTransfer(true);
        for (auto& [id, withdrawn] : self->expectedTasks_)
            withdrawn = true;
        self->waittingTaskDict_.clear();
        self->waittingTaskArray_.clear();
    });
}

void FileTransferTaskQueueManager::reportWaitingPaused(int64_t taskId, bool autoPause) {
    auto found = waittingTaskDict_.find(taskId);
    Log::debug("文件传输log - 暂停等待中的任务 " +
               (found == waittingTaskDict_.end() ? std::string() : found->second.url));
    if (auto target = delegate_.lock())
        target->waitingTaskPaused(taskId, autoPause);
}

void FileTransferTaskQueueManager::pauseAllTask(bool autoPause) {
    std::weak_ptr<FileTransferTaskQueueManager> weak = weak_from_this();
    DispatchQueue::main().async([weak, autoPause] {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& operation : self->operations())
            operation->pauseTransfer(autoPause);
        for (const int64_t id : self->waittingTaskArray_)
            self->reportWaitingPaused(id, autoPause);
        for (auto& [id, withdrawn] : self->expectedTasks_)
            if (!std::exchange(withdrawn, true))
                self->reportWaitingPaused(id, autoPause);
        self->waittingTaskDict_.clear();
        self->waittingTaskArray_.clear();
    });
}

void FileTransferTaskQueueManager::cancelTask(int64_t taskId) {
    std::weak_ptr<FileTransferTaskQueueManager> weak = weak_from_this();
    DispatchQueue::main().async([weak, taskId] {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& operation : self->operations())
            if (operation->transferIndex() == taskId)
                operation->cancelTransfer(true);
        if (auto expected = self->expectedTasks_.find(taskId); expected != self->expectedTasks_.end())
            expected->second = true;
        if (self->waittingTaskDict_.erase(taskId) == 0)
            return;
        auto& list = self->waittingTaskArray_;
        if (auto at = std::find(list.begin(), list.end(), taskId); at != list.end())
            list.erase(at);
        self->executeWaitingTasks();
    });
}

void FileTransferTaskQueueManager::pauseTask(int64_t taskId, bool autoPause) {
    std::weak_ptr<FileTransferTaskQueueManager> weak = weak_from_this();
    DispatchQueue::main().async([weak, taskId, autoPause] {
        auto self = weak.lock();
        if (!self)
            return;
        for (const auto& operation : self->operations())
            if (operation->transferIndex() == taskId)
                operation->pauseTransfer(autoPause);
        if (auto expected = self->expectedTasks_.find(taskId);
            expected != self->expectedTasks_.end() && !std::exchange(expected->second, true))
            self->reportWaitingPaused(taskId, autoPause);
        if (!self->waittingTaskDict_.contains(taskId))
            return;
        self->reportWaitingPaused(taskId, autoPause);
        self->waittingTaskDict_.erase(taskId);
        auto& list = self->waittingTaskArray_;
        if (auto at = std::find(list.begin(), list.end(), taskId); at != list.end())
            list.erase(at);
        self->executeWaitingTasks();
    });
}

void FileTransferTaskQueueManager::handlePeerRequest(const VexoPb_FileTransferFtpRequest& request) {
    // A block comes only after its ask was answered, so nothing queued before it is still owed: it is taken at
    // once instead of being copied for a later turn.
    if (request.has_file_block() && DispatchQueue::main().isCurrent()) {
        deliverPeerRequest(request);
        return;
    }
    std::weak_ptr<FileTransferTaskQueueManager> weak = weak_from_this();
    DispatchQueue::main().async([weak, request] {
        if (auto self = weak.lock())
            self->deliverPeerRequest(request);
    });
}

void FileTransferTaskQueueManager::deliverPeerRequest(const VexoPb_FileTransferFtpRequest& request) {
    for (const auto& operation : operations()) {
        auto download = std::dynamic_pointer_cast<FileTransferDownloadOperation>(operation);
        if (download && download->isExecuting())
            download->receivePeerRequest(request);
    }
}
