#include "Common/Clipboard/Model/ClipboardFileReceiveCopyModel.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr double kPlaceholderRemovalDelay = 1;

} // namespace

Promise<bool> ClipboardFileReceiveCopyModel::prepareForPaste(uint32_t taskID) {
    auto task = record(taskID);
    if (!task)
        return Promise<bool>::fulfilled(false);
    auto [urls, names] = getUserSelectFiles(taskID);
    task->userSelectFilesUrl = std::move(urls);
    task->userSelectFilesName = std::move(names);
    const auto folder = ClipboardFileReceiveCopyHelper::clipboardFolderPath();
    if (!folder)
        return Promise<bool>::fulfilled(false);
    auto owner = delegate();
    const std::string deviceId = (owner ? owner->fileReceiveDeviceId() : std::nullopt).value_or("");
    fileHelper_->cleanEmptyFile(deviceId);
    auto [promise, resolver] = Promise<bool>::pending();
    fileHelper_->createTaskEmptyFile(taskID, *folder + "/", deviceId)
        .observe([task, resolver](const Promise<ClipboardFileReceiveInfo>::Result& result) {
            if (result.index() == 0) {
                task->emptyFileName = std::get<0>(result).fileName;
                task->emptyFileUrl = std::get<0>(result).fileUrl;
            }
            resolver.fulfill(true);
        });
    return promise;
}

std::pair<std::optional<std::vector<std::string>>, std::optional<std::vector<std::string>>>
ClipboardFileReceiveCopyModel::getUserSelectFiles(uint32_t taskID) {
    const auto entries = items(taskID);
    const auto folder = ClipboardFileReceiveCopyHelper::clipboardFolderPath();
    if (!entries || !folder)
        return {std::nullopt, std::nullopt};
    fileHelper_->createClipboardFolder();
    std::vector<std::string> urls;
    std::vector<std::string> names;
    for (const auto& entry : *entries) {
        if (entry->file.find('/') != std::string::npos)
            continue;
        urls.push_back(FileTransferFileUntil::fileURL(fs::path(*folder) / entry->file));
        names.push_back(entry->file);
    }
    return {urls, names};
}

void ClipboardFileReceiveCopyModel::userHasPasteFile(const std::string& fileName, const std::string& filePath) {
    // From the watcher's thread: the records are the main thread's.
    std::weak_ptr<ClipboardFileReceiveCopyModel> weak = weak_from_this();
    DispatchQueue::main().async([weak, fileName, filePath] {
        auto self = weak.lock();
        if (!self)
            return;
        Record task;
        for (const auto& candidate : self->allTakProcessData.values()) {
            if (candidate && candidate->emptyFileName == fileName) {
                task = candidate;
                break;
            }
        }
        if (!task || task->userHasPaste)
            return;
        const fs::path pasted(filePath);
        const fs::path folder = pasted.parent_path();
        Log::verbose("粘贴板-监听到用户发生粘贴行为-文件名:" + fileName + "-文件路径:" + filePath +
                     "-转化后路径:" + FileTransferFileUntil::fileURL(pasted) + "-最后的任务路径:" + folder.string());
        if (folder == Paths::home())
            return;
        task->userHasPaste = true;
        task->userPasteUrl = folder.string();
        task->userPasteEmptyFileUrl = pasted.string();
        if (auto owner = self->delegate())
            owner->fileReceiveUserDidPaste(task->taskId, folder.string());
    });
}

void ClipboardFileReceiveCopyModel::userPasteWatchLimited() {
    std::weak_ptr<ClipboardFileReceiveCopyModel> weak = weak_from_this();
    DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto owner = self->delegate())
            owner->fileReceiveWatchLimited();
    });
}

void ClipboardFileReceiveCopyModel::userCopiedPlaceholder(const std::string& fileName) {
    std::weak_ptr<ClipboardFileReceiveCopyModel> weak = weak_from_this();
    DispatchQueue::main().async([weak, fileName] {
        auto self = weak.lock();
        if (!self)
            return;
        Record task;
        for (const auto& candidate : self->allTakProcessData.values()) {
            if (candidate && candidate->emptyFileName == fileName)
                task = candidate;
        }
        if (!task || !self->awaitedPastes_.insert(task->taskId).second)
            return;
        const uint32_t taskID = task->taskId;
        DispatchQueue::main().asyncAfter(kUnwatchedPasteBound, [weak, task, taskID, fileName] {
            auto self = weak.lock();
            if (!self)
                return;
            self->awaitedPastes_.erase(taskID);
            // A copy seen anywhere the watch covers, also one it ignores, is no unwatched paste.
            if (self->record(taskID) != task || task->userHasPaste || self->fileHelper_->pasteSeen(fileName))
                return;
            Log::warning("粘贴板-空文件被复制到未监听的文件夹-文件名:" + fileName);
            if (auto owner = self->delegate())
                owner->fileReceivePasteUnwatched();
        });
    });
}

ClipboardFileReceiveCopyModel::Record ClipboardFileReceiveCopyModel::startReceiveTask(uint32_t taskID) {
    auto task = record(taskID);
    if (!task || task->taskIsStart)
        return nullptr;
    task->taskStartTime = Clock::current().wallTime();
    task->taskIsStart = true;
    SentEvent(task->userSelectFilesUrl, task->userSelectFilesName);
    return task;
}

void ClipboardFileReceiveCopyModel::SentEvent(const std::optional<std::vector<std::string>>& url,
                                              const std::optional<std::vector<std::string>>& name) {
    const int64_t count = url ? int64_t(url->size()) : 0;
    std::map<std::string, int> counters;
    for (const auto& entry : name.value_or(std::vector<std::string>{})) {
        const auto dot = entry.rfind('.');
        if (dot == std::string::npos) {
            ++counters["folder"];
            continue;
        }
        const std::string extension = entry.substr(dot + 1);
        if (!extension.empty())
            ++counters[extension];
    }
    std::string typeString;
    for (const auto& [piece, number] : counters)
        typeString += (typeString.empty() ? "" : ",") + piece + ":" + std::to_string(number);
    Log::verbose("粘贴板-粘贴行为埋点-count:" + std::to_string(count) + "-typeString:" + typeString);
    StatisticsEvent::report("paste_files",
                            {StatisticsParam{"count_num", count}, StatisticsParam{"type_string", typeString}});
}

Promise<bool> ClipboardFileReceiveCopyModel::checkTaskDiskSpace(uint32_t taskID) {
    auto task = record(taskID);
    if (!task)
        return Promise<bool>::fulfilled(false);
    auto [promise, resolver] = Promise<bool>::pending();
    std::weak_ptr<ClipboardFileReceiveCopyModel> weak = weak_from_this();
    fileHelper_->checkDiskSpace(uint64_t(task->totalDataCount), task->userPasteUrl.value_or(""))
        .observe([weak, task, taskID, resolver](const Promise<bool>::Result& result) {
            auto self = weak.lock();
            // Stopped while the disk was asked: the task is over, whatever the answer.
            if (!self || self->record(taskID) != task || task->result != ClipboardFileReceiveCopyState::unknow) {
                resolver.fulfill(false);
                return;
            }
            if (result.index() == 0 && std::get<0>(result)) {
                resolver.fulfill(true);
                return;
            }
            if (auto owner = self->delegate())
                owner->fileReceiveTaskFinish(taskID, ClipboardFileReceiveCopyState::noSpace);
            resolver.fulfill(false);
        });
    return promise;
}

void ClipboardFileReceiveCopyModel::cleanEmptyFile(uint32_t taskID) {
    auto task = record(taskID);
    if (!task)
        return;
    std::weak_ptr<ClipboardFileReceiveCopyModel> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kPlaceholderRemovalDelay, [weak, task] {
        auto self = weak.lock();
        if (!self)
            return;
        if (task->emptyFileUrl) {
            if (const auto path = FileTransferFileUntil::filePath(*task->emptyFileUrl))
                self->fileHelper_->removeTaskFolderEmptyFile(path->string());
        }
        if (task->userPasteEmptyFileUrl)
            self->fileHelper_->removeTaskFolderEmptyFile(*task->userPasteEmptyFileUrl);
    });
}
