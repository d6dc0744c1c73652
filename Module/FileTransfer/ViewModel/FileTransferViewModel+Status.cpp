// The task list: rows, their states, the one-second refresh and the groups handed to the engine.

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferOperation.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/DispatchQueue.h"
#include "Proto/VexoPb.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Case = FileTransferStatusModel::Case;

std::string describe(const FileTransferStatusListModel& row) {
    return std::to_string(row.index) + "-" + row.name.value_or("") + "-" + row.sendPath.value_or("") + "-" +
           row.acceptPath.value_or("");
}

FileTransferStatusListModel newRow(int64_t index, FileTransferListType type, const FileTransferModel& source,
                                   const std::optional<std::string>& target, const std::string& transferUrl) {
    FileTransferStatusListModel row;
    row.index = index;
    row.transferType = type;
    row.status = FileTransferStatusModel::wait(false);
    row.transferUrl = transferUrl;
    row.name = source.name;
    row.size = source.size;
    row.sendPath = source.path;
    row.acceptPath = target;
    row.isDirectory = source.isDirectory;
    return row;
}

} // namespace

bool FileTransferViewModel::isUnfinished(const FileTransferStatusListModel& row) {
    return row.status.state == Case::wait || row.status.state == Case::paused || row.status.state == Case::progress;
}

FileTransferStatusListModel* FileTransferViewModel::findStatusItem(int64_t index) {
    const auto found = std::find_if(statusFileDataSource.begin(), statusFileDataSource.end(),
                                    [index](const FileTransferStatusListModel& row) { return row.index == index; });
    return found == statusFileDataSource.end() ? nullptr : &*found;
}

void FileTransferViewModel::addLocalStatusItem(int64_t index, const FileTransferModel& source,
                                               const std::optional<std::string>& target, const std::string& transferUrl,
                                               const std::string& uuidSting) {
    auto row = newRow(index, FileTransferListType::local, source, target, transferUrl);
    // As the listing found it, links followed: the item's folder may stall by now.
    if (source.isDirectory) {
        row.fileType = "folder";
    } else if (source.transferUrl) {
        const auto path = FileTransferFileUntil::filePath(*source.transferUrl).value_or(fs::path(*source.transferUrl));
        const auto extension = path.extension().string();
        row.fileType = extension.empty() ? std::string() : extension.substr(1);
    }
    row.uuidSting = uuidSting;
    Log::info("文件传输-加入任务-上传-文件模型-" + source.name + "-" + source.path + "-" + target.value_or("") +
              "-uuid = " + uuidSting);
    statusFileDataSource.insert(statusFileDataSource.begin(), std::move(row));
    saveStatusChange();
    startTaskRefreshTimer();
    sentDataEventTaskStart(source.transferType);
}

void FileTransferViewModel::addRemoteStatusItem(int64_t index, const FileTransferModel& source,
                                                const std::optional<std::string>& target,
                                                const std::string& transferUrl) {
    auto row = newRow(index, FileTransferListType::remote, source, target, transferUrl);
    row.fileType = source.type;
    Log::info("文件传输-加入任务-下载-文件模型-" + source.name + "-" + source.path + "-" + target.value_or(""));
    statusFileDataSource.insert(statusFileDataSource.begin(), std::move(row));
    saveStatusChange();
    startTaskRefreshTimer();
    sentDataEventTaskStart(source.transferType);
}

void FileTransferViewModel::updateStatusItem(int64_t index, const FileTransferStatusListModel& source) {
    auto* row = findStatusItem(index);
    if (!row)
        return;
    *row = source;
    Log::info("文件传输-更新重试任务-" +
              std::string(source.transferType == FileTransferListType::local ? "上传" : "下载") + "-文件模型-" +
              describe(source));
    saveStatusChange();
    startTaskRefreshTimer();
    sentDataEventTaskStart(source.transferType);
}

void FileTransferViewModel::markRetryFailed(const FileTransferStatusListModel& item) {
    auto* row = findStatusItem(item.index);
    if (!row)
        return;
    row->status = FileTransferStatusModel::failed(LocalizedTable::text(item.transferType == FileTransferListType::remote
                                                                           ? "FileTrans.transFail.receive"
                                                                           : "FileTrans.transFail.send"));
    saveStatusChange();
    refreshStatusList();
}

void FileTransferViewModel::updateStatusItemProgress(int64_t index, uint64_t transferedBytes, float progress,
                                                     float speed, double remainingTime) {
    auto* row = findStatusItem(index);
    if (!row)
        return;
    row->status = FileTransferStatusModel::inProgress(progress);
    row->speed = speed;
    row->remainingTime = FileTransferFiniteDouble{remainingTime};
    row->lastTransferedByte = transferedBytes;
}

void FileTransferViewModel::updateStatusItemPaused(int64_t index, const FileTransferResultInfo& info, bool isAuto) {
    auto* row = findStatusItem(index);
    if (!row)
        return;
    const auto before = *row;
    if (row->status.state == Case::wait)
        row->status = FileTransferStatusModel::paused(false, 0);
    else if (row->status.state == Case::progress)
        row->status = FileTransferStatusModel::paused(false, row->status.progress);
    refreshStatusList();
    // A pause-all stored the list before its pauses were asked: those rows stay stored as running, so they resume
    // at the next open.
    if (!isAuto)
        saveStatusChange();
    sentDataEventItemPaused(before, info);
}

void FileTransferViewModel::updateStatusItemCompleted(int64_t index, const std::string& url,
                                                      const FileTransferResultInfo& info) {
    Log::info("文件传输-任务完成-" + std::to_string(index));
    auto* row = findStatusItem(index);
    if (!row)
        return;
    Log::info("文件传输-任务完成-" + describe(*row) + "-" + url);
    if (row->transferType == FileTransferListType::remote) {
        row->status = FileTransferStatusModel::acceptSuccess();
        refreshLocalTable();
    } else {
        row->status = FileTransferStatusModel::sendSuccess();
        refreshRemoteTable();
    }
    // The refreshes above may have touched the list; the row is looked up again.
    const auto* done = findStatusItem(index);
    const auto copy = done ? *done : FileTransferStatusListModel{};
    saveStatusChange();
    refreshStatusList();
    stopTaskRefreshTimerIfIdle();
    // A sent folder that held links to elsewhere arrives without them: the user hears what is missing.
    if (!info.leftOut.empty())
        if (auto view = controller())
            view->showToast(
                LocalizedTable::formatted("FileTrans.leftOut", FileTransferFileUntil::leftOutNames(info.leftOut)));
    if (done)
        sentDataEventItemCompleted(copy, info);
}

namespace {

// The names refused for a character, then (after a line break) those that are no valid text.
std::string refusedReason(const std::string& names) {
    const auto split = names.find('\n');
    std::string reason = LocalizedTable::formatted("FileTrans.transFail.nameRefused", names.substr(0, split));
    if (split != std::string::npos)
        reason += "; " + LocalizedTable::formatted("FileTrans.transFail.nameNotText", names.substr(split + 1));
    return reason;
}

} // namespace

void FileTransferViewModel::updateStatusItemFailed(int64_t index, const Error& error,
                                                   const FileTransferResultInfo& info) {
    Log::info("文件传输-任务失败-" + std::to_string(index));
    if (auto* row = findStatusItem(index)) {
        Log::info("文件传输-任务失败-" + describe(*row));
        std::optional<std::string> reason;
        if (error.code() == 5 || error.code() == -2201)
            reason = LocalizedTable::text("FileTrans.transFail.fullDisk");
        else if (error.code() == 11 || error.code() == -2105)
            reason = LocalizedTable::text("FileTrans.transFail.prepareFailed");
        else if (error.code() == vexo_pb::FT_FILE_NOT_FOUND && row->transferType == FileTransferListType::remote)
            reason = LocalizedTable::text("FileTrans.transFail.notOnDevice");
        else if (error.code() == FileTransferOperation::kNameNotAllowed)
            reason = LocalizedTable::text("FileTrans.transFail.nameNotAllowed");
        else if (error.code() == FileTransferOperation::kNameNotMade)
            reason = LocalizedTable::text("FileTrans.transFail.nameNotMade");
        else if (error.code() == FileTransferOperation::kFolderNotWritable)
            reason = LocalizedTable::text("FileTrans.transFail.folderNotWritable");
        else if (error.code() == FileTransferOperation::kUnreadableFile)
            reason = LocalizedTable::formatted("FileTrans.transFail.unreadable", error.description());
        else if (error.code() == FileTransferOperation::kNameNotText)
            reason = LocalizedTable::formatted("FileTrans.transFail.nameNotText", error.description());
        else if (error.code() == FileTransferOperation::kNameRefused)
            reason = refusedReason(error.description());
        row->status = FileTransferStatusModel::failed(reason);
        const auto copy = *row;
        saveStatusChange();
        if (copy.transferType == FileTransferListType::remote)
            refreshLocalTable();
        else
            refreshRemoteTable();
        refreshStatusList();
        stopTaskRefreshTimerIfIdle();
        sentDataEventItemFailed(copy, error, info);
        return;
    }
    const auto cancelled = std::find_if(cancelStatusFileDataSource.begin(), cancelStatusFileDataSource.end(),
                                        [index](const FileTransferStatusListModel& row) { return row.index == index; });
    if (cancelled == cancelStatusFileDataSource.end())
        return;
    const auto copy = *cancelled;
    cancelStatusFileDataSource.erase(cancelled);
    if (copy.transferType == FileTransferListType::local)
        refreshRemoteTable();
    sentDataEventItemFailed(copy, error, info);
}

void FileTransferViewModel::refreshStatusList() {
    const auto completed = std::count_if(statusFileDataSource.begin(), statusFileDataSource.end(), [](const auto& row) {
        return row.status.state == Case::sendSuccess || row.status.state == Case::acceptSuccess;
    });
    if (auto view = controller())
        view->reloadStatusList(std::size_t(completed));
}

void FileTransferViewModel::startTaskRefreshTimer() {
    if (taskRefreshTimer)
        return;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    const auto tick = [weak] {
        if (auto self = weak.lock()) {
            self->refreshStatusList();
            self->flushResumeInfo();
            self->stopTaskRefreshTimerIfIdle();
        }
    };
    taskRefreshTimer = Timer::scheduled(1.0, true, tick);
    tick();
}

void FileTransferViewModel::stopTaskRefreshTimerIfIdle() {
    const bool busy = std::any_of(statusFileDataSource.begin(), statusFileDataSource.end(), [](const auto& row) {
        return row.status.state == Case::wait || row.status.state == Case::progress;
    });
    if (!busy)
        stopTaskRefreshTimer();
}

void FileTransferViewModel::stopTaskRefreshTimer() {
    if (!taskRefreshTimer)
        return;
    taskRefreshTimer->invalidate();
    // The call may come from a tick running inside the timer: the timer goes after it returns.
    std::shared_ptr<Timer> finished(std::move(taskRefreshTimer));
    DispatchQueue::main().async([finished] {});
}

FileTransferGrouInfo FileTransferViewModel::covertGroupInfoFromModel(const FileTransferStatusListModel& item,
                                                                     uint64_t partialSize) const {
    FileTransferGrouInfo group;
    group.transferIndex = item.index;
    group.uuidString = item.uuidSting;
    group.url = item.transferUrl;
    group.conflictStrategy = item.conflictStrategy;
    group.queuePriority = 1;
    if (item.transferType == FileTransferListType::remote) {
        if (item.acceptPath)
            group.localDocumentsPath = *item.acceptPath;
    } else {
        group.uploadTargetPath = item.acceptPath;
    }
    if (item.fileInfos) {
        std::vector<FileTransferOperationFileInfo> files;
        for (const auto& entry : *item.fileInfos) {
            FileTransferOperationFileInfo file;
            file.localUrl = entry->localUrl;
            file.url = entry->url;
            file.fileInfo.set_rel_path(entry->relPath);
            file.fileInfo.set_size(entry->size);
            file.fileInfo.set_modified_time(entry->modifiedTime);
            files.push_back(std::move(file));
        }
        if (!files.empty())
            group.fileInfos = std::move(files);
        group.transferedBytes = item.lastTransferedByte;
        group.totalBytes = item.totalByte;
    }
    if (item.transferType == FileTransferListType::remote && item.currentFile && item.currentFile->localUrl) {
        group.resumPoint = partialSize;
        Log::debug("文件传输-续传点-" + *item.currentFile->localUrl + "-" + std::to_string(group.resumPoint));
        // What the disk holds is the count, not the last progress stored: a killed process stored its list
        // before its first byte.
        if (item.fileInfos && item.totalByte != 0) {
            uint64_t toCome = 0;
            for (const auto& entry : *item.fileInfos)
                if (entry)
                    toCome += entry->size;
            if (toCome <= item.totalByte && group.resumPoint <= toCome)
                group.transferedBytes = item.totalByte - toCome + group.resumPoint;
        }
    }
    return group;
}

bool FileTransferViewModel::canAddTransferTask(const FileTransferModel& source,
                                               const std::optional<std::string>& target) const {
    return std::none_of(statusFileDataSource.begin(), statusFileDataSource.end(), [&](const auto& row) {
        return isUnfinished(row) && row.name && *row.name == source.name && row.sendPath &&
               *row.sendPath == source.path && row.acceptPath && target && *row.acceptPath == *target;
    });
}
