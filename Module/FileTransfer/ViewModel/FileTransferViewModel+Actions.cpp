// What the user does with tasks: the row buttons, the list's bar, and the answers to name conflicts.

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDownloadOperation.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferLocalWork.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/Clock.h"
#include "Platform/Workspace.h"
#include "Proto/FeatureLevels.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Case = FileTransferStatusModel::Case;

// A started task shows where it was; any other comes back waiting.
FileTransferStatusModel resumedState(const FileTransferStatusModel& status) {
    if (status.state == Case::paused && status.progress != 0)
        return FileTransferStatusModel::inProgress(status.progress);
    return FileTransferStatusModel::wait(false);
}

// The ".downloading" files a paused download left, kept to its own folder; yields the folders they left.
std::vector<fs::path> removeDownloadingFiles(const FileTransferStatusListModel& row) {
    if (!row.acceptPath || row.transferType != FileTransferListType::remote)
        return {};
    std::vector<std::shared_ptr<FileTransferGroupFileInfo>> files;
    if (row.fileInfos)
        files = *row.fileInfos;
    if (row.currentFile)
        files.push_back(row.currentFile);
    const fs::path folder = FileTransferFileUntil::localPath(*row.acceptPath);
    std::vector<fs::path> emptied;
    for (const auto& file : files) {
        if (!file || !file->localUrl)
            continue;
        const auto partial = FileTransferDownloadOperation::partialFileAt(*file->localUrl, folder);
        if (partial && FileTransferDownloadOperation::removePartialFile(*file->localUrl, folder))
            emptied.push_back(partial->parent_path());
    }
    return emptied;
}

} // namespace

struct ConflictRound {
    std::vector<FileTransferGrouInfo> groups;
    std::size_t next = 0;
    FileTransferViewModel::ConflictChoices choices;
    bool applyToAll = false;
    std::optional<FileTransferFileConflictHandle> lastChoice;
    Resolver<FileTransferViewModel::ConflictChoices> resolver;
};

void FileTransferViewModel::handleItemAction(int64_t index, FileTransferAction action) {
    switch (action) {
    case FileTransferAction::open:
        return openItem(index);
    case FileTransferAction::delete_:
        return deleteItem(index);
    case FileTransferAction::retry:
        return retryItem(index);
    case FileTransferAction::start:
        return startItem(index);
    case FileTransferAction::stop:
        return stopItem(index);
    case FileTransferAction::cancel:
        if (auto view = controller()) {
            std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
            view->showStopTransferAlert([weak, index] {
                if (auto self = weak.lock())
                    self->cancelItemAction(index, true);
            });
        }
        return;
    }
}

void FileTransferViewModel::statusBarAction(int action) {
    if (!canRespondStatusBarClick())
        return;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    switch (action) {
    case 0:
        return startAllItem(false);
    case 1:
        return stopAllItem(false);
    case 2:
        if (auto view = controller())
            view->showStopTransferAlert([weak] {
                if (auto self = weak.lock())
                    self->cancelAllItem(true);
            });
        return;
    case 3:
        if (auto view = controller())
            view->showClearAllAlert([weak] {
                if (auto self = weak.lock())
                    self->removelAllDoneItem();
            });
        return;
    default:
        return;
    }
}

bool FileTransferViewModel::canRespondStatusBarClick() {
    const double now = Clock::current().now();
    const double least = statusFileDataSource.size() > 100 ? 0.75 : 0.5;
    if (now - statusBarLastClickTime < least)
        return false;
    statusBarLastClickTime = now;
    return true;
}

void FileTransferViewModel::openItem(int64_t index) {
    Log::info("文件传输-打开-" + std::to_string(index));
    const auto* row = findStatusItem(index);
    if (!row || row->transferType != FileTransferListType::remote)
        return;
    const auto folder = row->acceptPath;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    localWork_->run<bool>(
        [folder] {
            std::error_code error;
            return folder && fs::exists(*folder, error);
        },
        [weak, folder](bool exists) {
            auto self = weak.lock();
            if (!self)
                return;
            if (exists) {
                Log::info("文件传输-打开成功-" + *folder);
                if (self->workspace)
                    self->workspace->openPath(*folder);
                return;
            }
            Log::info("文件传输-打开失败-" + folder.value_or(""));
            if (auto view = self->controller())
                view->showOpenFailAlert();
        });
}

void FileTransferViewModel::deleteItem(int64_t index) {
    Log::info("文件传输-删除记录-" + std::to_string(index));
    const auto found = std::find_if(statusFileDataSource.begin(), statusFileDataSource.end(),
                                    [index](const auto& row) { return row.index == index; });
    if (found == statusFileDataSource.end())
        return;
    // A failed download may have kept what it received for a retry; without its row nothing would ever use it.
    if (!isUnfinished(*found) || found->status.state == Case::paused)
        removePartialFiles({*found});
    statusFileDataSource.erase(found);
    saveStatusChange();
    refreshStatusList();
    toast("FileTrans.Delete.success");
}

void FileTransferViewModel::retryItem(int64_t index) {
    Log::info("文件传输-重试-" + std::to_string(index));
    const auto* row = findStatusItem(index);
    if (!row)
        return;
    const auto copy = *row;
    if (copy.transferType == FileTransferListType::remote)
        addDownloadTransferTaskForRetry({copy});
    else
        addUploadTransferTaskForRetry({copy});
    refreshStatusList();
}

bool FileTransferViewModel::canPauseOrOfferUpgrade() {
    auto view = controller();
    auto connection = view ? view->connectManager() : nullptr;
    if (!connection)
        return false;
    if (!isSupportResume()) {
        connection->controlStreamerModel().showTriggerUpgradeAlert();
        return false;
    }
    return true;
}

void FileTransferViewModel::stopItem(int64_t index) {
    if (!canPauseOrOfferUpgrade())
        return;
    Log::info("文件传输-暂停-" + std::to_string(index));
    const auto* row = findStatusItem(index);
    if (!row)
        return;
    auto& manager = row->transferType == FileTransferListType::remote ? remoteManager() : localManager();
    manager.queueManager().pauseTask(row->index, false);
}

void FileTransferViewModel::startItem(int64_t index) {
    Log::info("文件传输-开始-" + std::to_string(index));
    auto* row = findStatusItem(index);
    if (!row)
        return;
    const auto before = *row;
    row->status = resumedState(row->status);
    row->index = getTaskIndex();
    if (row->transferType == FileTransferListType::remote)
        queueDownloads({*row}, false);
    else
        localManager().addTransferTaskGroup({covertGroupInfoFromModel(*row)});
    saveStatusChange();
    startTaskRefreshTimer();
    sentDataEventItemStart(before);
}

void FileTransferViewModel::startAllItem(bool onlyAutoPaused) {
    std::vector<int64_t> failed, started, fresh;
    for (const auto& row : statusFileDataSource) {
        if (row.status.state == Case::failed) {
            failed.push_back(row.index);
            continue;
        }
        if (row.status.state != Case::paused || (onlyAutoPaused && !row.status.isAuto))
            continue;
        (row.status.progress != 0 ? started : fresh).push_back(row.index);
    }
    std::vector<FileTransferGrouInfo> uploads;
    std::vector<FileTransferStatusListModel> downloads;
    for (const auto* list : {&started, &fresh})
        for (const auto oldIndex : *list) {
            auto* row = findStatusItem(oldIndex);
            if (!row)
                continue;
            const auto before = *row;
            row->status = resumedState(row->status);
            row->index = getTaskIndex();
            if (row->transferType == FileTransferListType::remote)
                downloads.push_back(*row);
            else
                uploads.push_back(covertGroupInfoFromModel(*row));
            sentDataEventItemStart(before);
        }
    if (!uploads.empty())
        localManager().addTransferTaskGroup(uploads);
    if (!downloads.empty())
        queueDownloads(std::move(downloads), false);
    for (const auto index : failed)
        retryItem(index);
    if (!started.empty() || !fresh.empty())
        saveStatusChange();
    startTaskRefreshTimer();
}

void FileTransferViewModel::stopAllItem(bool autoPause) {
    if (!canPauseOrOfferUpgrade())
        return;
    bool upload = false, download = false;
    for (const auto& row : statusFileDataSource)
        if (row.status.state == Case::wait || row.status.state == Case::progress)
            (row.transferType == FileTransferListType::local ? upload : download) = true;
    if (upload)
        localManager().queueManager().pauseAllTask(autoPause);
    if (download)
        remoteManager().queueManager().pauseAllTask(autoPause);
    saveStatusChange();
}

void FileTransferViewModel::cancelItemAction(int64_t index, bool isNeedRemoveData) {
    Log::info("文件传输-取消-" + std::to_string(index));
    const auto* found = findStatusItem(index);
    if (!found)
        return;
    const auto row = *found;
    Log::info("文件传输-取消-" + row.transferUrl);
    auto& manager = row.transferType == FileTransferListType::remote ? remoteManager() : localManager();
    if (row.status.state == Case::paused && row.transferType == FileTransferListType::local)
        manager.deleteRemoteTempFile(row.uuidSting);
    // A paused download has no operation left to clean up after it.
    if (row.status.state == Case::paused && row.transferType == FileTransferListType::remote)
        removePartialFiles({row});
    manager.queueManager().cancelTask(row.index);
    cancelStatusFileDataSource.push_back(row);
    if (!isNeedRemoveData)
        return;
    const auto before = statusFileDataSource.size();
    std::erase_if(statusFileDataSource, [index](const auto& each) { return each.index == index; });
    if (statusFileDataSource.size() != before) {
        Log::info("文件传输-取消-移除任务-" + std::to_string(index));
        saveStatusChange();
        refreshStatusList();
        stopTaskRefreshTimerIfIdle();
    }
}

void FileTransferViewModel::cancelAllItem(bool isNeedRemoveData) {
    Log::info("文件传输-取消所有任务");
    bool upload = false, download = false;
    std::vector<FileTransferStatusListModel> kept;
    for (const auto& row : statusFileDataSource) {
        if (isUnfinished(row)) {
            Log::info("文件传输-取消所有任务-" + std::to_string(int(row.transferType)) + "-" + row.name.value_or(""));
            (row.transferType == FileTransferListType::local ? upload : download) = true;
        } else {
            kept.push_back(row);
        }
    }
    if (upload)
        localManager().queueManager().cancelAllTask();
    if (download)
        remoteManager().queueManager().cancelAllTask();
    if (isNeedRemoveData) {
        Log::info("文件传输-取消所有任务-" + std::to_string(statusFileDataSource.size()) + "->" +
                  std::to_string(kept.size()));
        statusFileDataSource = std::move(kept);
        saveStatusChange();
    }
    refreshStatusList();
}

void FileTransferViewModel::removelAllDoneItem() {
    Log::info("文件传输-清除已完成");
    const auto before = statusFileDataSource.size();
    std::vector<FileTransferStatusListModel> failed;
    std::erase_if(statusFileDataSource, [&failed](const auto& row) {
        if (row.status.state == Case::failed) {
            failed.push_back(row);
            return true;
        }
        return row.transferType == FileTransferListType::remote ? row.status.state == Case::acceptSuccess
                                                                : row.status.state == Case::sendSuccess;
    });
    Log::info("文件传输-清除已完成-" + std::to_string(before) + "->" + std::to_string(statusFileDataSource.size()));
    saveStatusChange();
    refreshStatusList();
    if (!failed.empty())
        removePartialFiles(std::move(failed));
}

void FileTransferViewModel::removePartialFiles(std::vector<FileTransferStatusListModel> rows) {
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    localWork_->run<std::vector<fs::path>>(
        [rows = std::move(rows)] {
            std::vector<fs::path> emptied;
            for (const auto& row : rows)
                for (auto& folder : removeDownloadingFiles(row))
                    emptied.push_back(std::move(folder));
            return emptied;
        },
        [weak](std::vector<fs::path> emptied) {
            if (auto self = weak.lock())
                self->refreshLocalTableIfShowing(emptied);
        });
}

void FileTransferViewModel::refreshLocalTableIfShowing(const std::vector<fs::path>& folders) {
    if (!currentLocalPath_)
        return;
    if (folders.empty())
        return;
    // The pane lists what is on disk: a file the program took from the folder on show leaves the listing too.
    const std::string current = *currentLocalPath_;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    localWork_->run<bool>(
        [folders, current] {
            return std::any_of(folders.begin(), folders.end(), [&](const fs::path& folder) {
                std::error_code error;
                return fs::equivalent(folder, current, error);
            });
        },
        [weak, current](bool shown) {
            auto self = weak.lock();
            if (self && shown && self->currentLocalPath_ == current)
                self->refreshLocalTable();
        });
}

bool FileTransferViewModel::isSupportResume() {
    const auto flags = peerFeatureList();
    return flags && FeatureLevels::fromFlag(*flags).resumableTransfers();
}

bool FileTransferViewModel::isSupportListCompress() {
    const auto flags = peerFeatureList();
    return flags && FeatureLevels::fromFlag(*flags).compressedLists();
}

Promise<FileTransferViewModel::ConflictChoices>
FileTransferViewModel::handleFileConflict(const std::vector<FileTransferGrouInfo>& groups) {
    Log::info("文件传输-冲突-" + std::to_string(groups.size()));
    auto [promise, resolver] = Promise<ConflictChoices>::pending();
    // Both directions, and a retry of the restored rows, ask at once: their questions wait for each other's end,
    // so only one is ever on the screen.
    conflictRounds_.push_back(
        std::make_shared<ConflictRound>(ConflictRound{groups, 0, {}, false, std::nullopt, resolver}));
    if (conflictRounds_.size() == 1)
        askConflicts(conflictRounds_.front());
    return promise;
}

void FileTransferViewModel::endConflictRound(const std::shared_ptr<ConflictRound>& round) {
    checkIsNeedDeleteItemByFileConflict(round->choices);
    round->resolver.fulfill(round->choices);
    if (conflictRounds_.empty() || conflictRounds_.front() != round)
        return;
    conflictRounds_.pop_front();
    if (!conflictRounds_.empty())
        askConflicts(conflictRounds_.front());
}

void FileTransferViewModel::askConflicts(std::shared_ptr<ConflictRound> round) {
    while (round->next < round->groups.size()) {
        const auto& group = round->groups[round->next];
        if (group.conflictStrategy) {
            round->choices[group.transferIndex] = *group.conflictStrategy;
        } else if (round->applyToAll && round->lastChoice) {
            round->choices[group.transferIndex] = *round->lastChoice;
            updateStatusItemConflictStrategy(group.transferIndex, round->lastChoice);
        } else if (group.fileInfos) {
            round->choices[group.transferIndex] = FileTransferFileConflictHandle::resusm;
        } else if (auto view = controller()) {
            auto decoded = FileTransferFileUntil::decodePercentEncoding(group.url);
            while (decoded.size() > 1 && decoded.back() == '/')
                decoded.pop_back();
            const auto slash = decoded.rfind('/');
            const auto name = slash == std::string::npos ? decoded : decoded.substr(slash + 1);
            std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
            const int64_t index = group.transferIndex;
            // One question at a time: the round goes on when this one is answered. The sentence reads in the
            // interface's direction (a left-to-right mark leads it) and the name sits in it between first-strong
            // and pop isolates, so a right-to-left name never turns the sentence around.
            view->showFileConflictAlert(
                "\u200e" + LocalizedTable::formatted("FileTrans.Conflict.title", "\u2068" + name + "\u2069"), "",
                round->groups.size() > 1,
                {LocalizedTable::text("FileTrans.Conflict.override"),
                 LocalizedTable::text("FileTrans.Conflict.reserve"), LocalizedTable::text("FileTrans.Conflict.skip")},
                [weak, round, index](int button, bool applyToAll) {
                    const auto choice = button == 0   ? FileTransferFileConflictHandle::override
                                        : button == 1 ? FileTransferFileConflictHandle::reserve
                                                      : FileTransferFileConflictHandle::skip;
                    round->applyToAll = applyToAll;
                    round->choices[index] = choice;
                    round->lastChoice = choice;
                    ++round->next;
                    auto self = weak.lock();
                    if (!self) {
                        round->resolver.fulfill({});
                        return;
                    }
                    self->updateStatusItemConflictStrategy(index, choice);
                    self->askConflicts(round);
                });
            return;
        } else {
            updateStatusItemConflictStrategy(group.transferIndex, round->lastChoice);
        }
        ++round->next;
    }
    endConflictRound(round);
}

void FileTransferViewModel::checkIsNeedDeleteItemByFileConflict(const ConflictChoices& selectResult) {
    std::size_t removed = 0;
    for (const auto& [index, choice] : selectResult)
        if (choice == FileTransferFileConflictHandle::skip)
            removed += std::erase_if(statusFileDataSource, [index](const auto& row) { return row.index == index; });
    Log::info("文件传输-冲突-跳过-" + std::to_string(removed));
    if (removed > 0) {
        saveStatusChange();
        refreshStatusList();
        stopTaskRefreshTimerIfIdle();
    }
}

void FileTransferViewModel::updateStatusItemConflictStrategy(int64_t index,
                                                             std::optional<FileTransferFileConflictHandle> strategy) {
    if (auto* row = findStatusItem(index))
        row->conflictStrategy = strategy;
}
