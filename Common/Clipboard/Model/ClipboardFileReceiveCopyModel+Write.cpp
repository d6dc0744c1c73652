#include "Common/Clipboard/Model/ClipboardFileReceiveCopyModel.h"
#include "Common/Clipboard/Tool/ClipboardProgressText.h"
#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"

#include <cmath>

std::string ClipboardFileReceiveCopyModel::fileKey(const ClipboardOperationTaskData& task) {
    return std::to_string(task.taskId) + ":" + std::to_string(task.fileDetailInfoIndex);
}

void ClipboardFileReceiveCopyModel::handleWriteFileResult(const ClipboardOperationTaskWriteFileResult& result) {
    const auto& task = *result.taskData;
    if (!task.fileDetailInfo)
        return;
    switch (result.result) {
    case ClipboardOperationWriteFileStep::start: {
        auto owner = record(task.taskId);
        if (!owner || !owner->userPasteUrl)
            return;
        fileHelper_->createClipboardFolder();
        (void)fileHelper_->createFile(fileKey(task), *owner->userPasteUrl, task.fileDetailInfo->file);
        break;
    }
    case ClipboardOperationWriteFileStep::end:
        fileHelper_->closeFile(fileKey(task));
        break;
    case ClipboardOperationWriteFileStep::failed:
        break;
    }
}

void ClipboardFileReceiveCopyModel::handleReceiveData(const ClipboardOperationTaskResult& result) {
    const auto task = result.taskData;
    auto next = result.pieceWritten;
    if (!result.resultData || !result.fileOffset || !task->fileDetailInfo) {
        if (next)
            DispatchQueue::main().async(std::move(next));
        return;
    }
    const uint64_t length = result.resultData->size();
    std::weak_ptr<ClipboardFileReceiveCopyModel> weak = weak_from_this();
    // The result settles on the write queue and is observed on the main queue in write order: a file's bytes are
    // counted before its own result, which follows the writes there, reaches the completion check.
    fileHelper_->writeFile(fileKey(*task), result.resultData, *result.fileOffset)
        .observe([weak, task, length, next](const Promise<ClipboardOperationWriteFileResult>::Result& written) {
            auto self = weak.lock();
            if (self && written.index() == 0)
                self->handleWrittenChunk(*task, length, std::get<0>(written));
            if (next)
                next();
        });
}

void ClipboardFileReceiveCopyModel::handleWrittenChunk(const ClipboardOperationTaskData& task, uint64_t length,
                                                       ClipboardOperationWriteFileResult written) {
    if (!task.fileDetailInfo)
        return;
    switch (written) {
    case ClipboardOperationWriteFileResult::noSpace: {
        // Every chunk still in flight finds the disk full too; only the first ends the task.
        const auto owner = record(task.taskId);
        if (!owner || owner->result != ClipboardFileReceiveCopyState::unknow)
            return;
        owner->result = ClipboardFileReceiveCopyState::noSpace;
        if (auto delegate = this->delegate())
            delegate->fileReceiveTaskFinish(task.taskId, ClipboardFileReceiveCopyState::noSpace);
        return;
    }
    case ClipboardOperationWriteFileResult::failed:
        Log::verbose("粘贴板-写入文件-失败了-" + task.fileDetailInfo->file);
        return;
    case ClipboardOperationWriteFileResult::success:
        getTaskProcessData(task.taskId, length, task.fileDetailInfo->file);
        return;
    }
}

void ClipboardFileReceiveCopyModel::handleFileReceiveResultAfterWrites(const ClipboardOperationTaskResult& result) {
    std::weak_ptr<ClipboardFileReceiveCopyModel> weak = weak_from_this();
    // The file takes its name, or its twin goes, before the task can be seen as done.
    const bool keep = result.result == ClipboardOperationResult::success;
    fileHelper_->settleFile(fileKey(*result.taskData), keep, [weak, result](bool named) {
        DispatchQueue::main().async([weak, result, named] {
            auto self = weak.lock();
            if (!self)
                return;
            // A file that arrived whole but could take no name is a failure the user sees, not a finished one.
            auto settled = result;
            if (settled.result == ClipboardOperationResult::success && !named)
                settled.result = ClipboardOperationResult::failed;
            self->handleFileReceiveResult(settled);
            self->checkTaskIsNeedFinish(result.taskData->taskId);
        });
    });
}

void ClipboardFileReceiveCopyModel::handleFileReceiveResult(const ClipboardOperationTaskResult& result) {
    const auto& task = *result.taskData;
    const auto entries = items(task.taskId);
    if (!task.fileDetailInfo || !entries || task.fileDetailInfo->file.empty())
        return;
    // The task carries its own entry: two entries of one name each get their own result.
    for (const auto& entry : *entries) {
        if (entry != task.fileDetailInfo)
            continue;
        entry->result = result.result == ClipboardOperationResult::success ? ClipboardFileReceiveCopyState::finish
                                                                           : ClipboardFileReceiveCopyState::failed;
        return;
    }
}

void ClipboardFileReceiveCopyModel::getTaskProcessData(uint32_t taskID, uint64_t dataCount,
                                                       const std::string& fileName) {
    auto task = record(taskID);
    if (!task)
        return;
    task->receiveDataCount += int64_t(dataCount);
    // An ended task's window keeps its reason: pieces written after the end do not bring the progress back.
    if (task->result != ClipboardFileReceiveCopyState::unknow)
        return;
    const uint64_t received = uint64_t(task->receiveDataCount);
    const uint64_t total = uint64_t(task->totalDataCount);
    ClipboardFileReceiveCopyTaskProcessData data;
    data.taskId = taskID;
    data.receiveDataCount = ClipboardProgressText::sizeText(received);
    data.totalDataCount = ClipboardProgressText::sizeText(total);
    data.copyFileName = fileName;
    data.copyPath = task->userPasteUrl.value_or("");
    int64_t elapsed = int64_t(Clock::current().wallTime()) - int64_t(task->taskStartTime);
    if (elapsed <= 0)
        elapsed = 1;
    uint64_t speed = received / uint64_t(elapsed);
    if (speed == 0)
        speed = 1;
    const uint64_t remaining = total > received ? total - received : 0;
    data.leftTime = ClipboardProgressText::timeText(remaining / speed);
    data.process = ClipboardProgressText::percent(received, total);
    if (auto owner = delegate())
        owner->fileReceiveProgress(taskID, data);
}

void ClipboardFileReceiveCopyModel::checkTaskIsNeedFinish(uint32_t taskID) {
    const auto entries = items(taskID);
    if (!entries)
        return;
    size_t files = 0;
    size_t finished = 0;
    size_t failed = 0;
    for (const auto& entry : *entries) {
        if (entry->isDirectory)
            continue;
        ++files;
        finished += entry->result == ClipboardFileReceiveCopyState::finish ? 1 : 0;
        failed += entry->result == ClipboardFileReceiveCopyState::failed ? 1 : 0;
    }
    auto task = record(taskID);
    // A task that ended already (no space) keeps the end it had: its cancelled downloads fail after it.
    if (files == 0 || finished + failed != files || !task || task->result != ClipboardFileReceiveCopyState::unknow)
        return;
    const auto state = failed > 0 || task->receiveDataCount != task->totalDataCount
                           ? ClipboardFileReceiveCopyState::failed
                           : ClipboardFileReceiveCopyState::finish;
    Log::verbose(
        std::string(state == ClipboardFileReceiveCopyState::finish ? "粘贴板-下载文件-检查是否完成-成功了-taskId:"
                                                                   : "粘贴板-下载文件-检查是否完成-有失败-taskId:") +
        std::to_string(taskID) + "-failedCount:" + std::to_string(failed) + "-finishCount:" + std::to_string(finished));
    task->result = state;
    if (auto owner = delegate())
        owner->fileReceiveTaskFinish(taskID, state);
}

void ClipboardFileReceiveCopyModel::markTaskNoSpace(uint32_t taskID) {
    // The task is over: pieces still under way write nothing more, and its partial files go at once.
    if (fileHelper_)
        fileHelper_->discardTaskFiles(taskID);
    if (const auto entries = items(taskID)) {
        for (const auto& entry : *entries)
            entry->result = ClipboardFileReceiveCopyState::noSpace;
    }
    if (auto task = record(taskID))
        task->result = ClipboardFileReceiveCopyState::noSpace;
}

bool ClipboardFileReceiveCopyModel::failRefusedEntries(uint32_t taskID) {
    const auto entries = items(taskID);
    if (!entries)
        return false;
    bool any = false;
    for (const auto& entry : *entries) {
        if (FileTransferFileUntil::confinedPath(entry->file))
            continue;
        // A refused folder is simply not made; the files below it fail on their own.
        Log::verbose("粘贴板-下载文件-路径不行-" + entry->file);
        if (entry->isDirectory)
            continue;
        entry->result = ClipboardFileReceiveCopyState::failed;
        any = true;
    }
    return any;
}
