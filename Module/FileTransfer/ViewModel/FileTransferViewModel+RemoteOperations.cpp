// The remote pane's changes to the peer's files, and its downloads.

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDownloadOperation.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferRows.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"

namespace {

// A new name must stay one item in the same folder.
bool acceptableRemoteName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('\0') == std::string::npos &&
           name.find_first_of("\\/") == std::string::npos;
}

} // namespace

void FileTransferViewModel::createRemoteFolder() {
    Log::info("文件传输-远端新建文件夹");
    if (currentRemotePath_ == kRemoteRoot) {
        Log::error("文件传输-远端新建文件夹-根目录不可操作");
        toast("FileTrans.Forbidden.Operation");
        return;
    }
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    remoteManager().requestCreateDirectory(currentRemotePath_).observe([weak](const auto& result) {
        auto self = weak.lock();
        if (!self)
            return;
        if (result.index() == 1) {
            Log::error("文件传输-远端新建文件夹失败-" + std::get<1>(result).description());
            self->toast("FileTrans.Folder.fail");
            return;
        }
        const std::string created = std::get<0>(result);
        Log::info("文件传输-远端新建文件夹-" + created);
        const auto slash = created.rfind('\\');
        const std::string name = slash == std::string::npos ? created : created.substr(slash + 1);
        self->refreshRemoteTableWithBlock([weak, name] {
            if (auto live = weak.lock())
                live->editRemoteCell(name);
        });
    });
}

void FileTransferViewModel::editRemoteCell(const std::string& name) {
    Log::info("文件传输-远端编辑-" + name);
    if (currentRemotePath_ == kRemoteRoot) {
        toast("FileTrans.Forbidden.Operation");
        return;
    }
    auto view = controller();
    if (!view)
        return;
    for (std::size_t row = 0; row < remoteFileDataSource.size(); ++row)
        if (remoteFileDataSource[row].name == name)
            view->editName(FileTransferListType::remote, row);
}

void FileTransferViewModel::renameRemoteItem(std::ptrdiff_t index, const std::string& newName) {
    if (index < 0 || std::size_t(index) >= remoteFileDataSource.size()) {
        Log::error("文件传输-远端重命名-越界-" + std::to_string(index));
        return;
    }
    if (currentRemotePath_ == kRemoteRoot) {
        toast("FileTrans.Forbidden.Operation");
        return;
    }
    const std::string path = remoteFileDataSource[std::size_t(index)].path;
    const auto slash = path.rfind('\\');
    if (slash == std::string::npos)
        return;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    const auto refused = [weak] {
        if (auto self = weak.lock()) {
            self->toast("FileTrans.renameFail");
            if (auto view = self->controller())
                view->reloadTable(FileTransferListType::remote);
        }
    };
    // A separator or a dot name would move the item elsewhere rather than rename it.
    if (!acceptableRemoteName(newName)) {
        Log::error("文件传输-远端重命名-名称不可用");
        refused();
        return;
    }
    const std::string newPath = path.substr(0, slash) + "\\" + newName;
    Log::info("文件传输-远端重命名-" + newPath);
    remoteManager().requestRename(path, newPath).observe([weak, path, newPath, refused](const auto& result) {
        auto self = weak.lock();
        if (!self)
            return;
        if (result.index() == 0 && std::get<0>(result)) {
            Log::info("文件传输-远端重命名成功-" + path + "->" + newPath);
            self->refreshRemoteTable();
            return;
        }
        Log::error("文件传输-远端重命名失败-" + path);
        refused();
    });
}

void FileTransferViewModel::deleteRemoteItem(const std::vector<std::size_t>& indexSet) {
    if (currentRemotePath_ == kRemoteRoot) {
        Log::info("文件传输-远端删除-根目录不可操作");
        toast("FileTrans.Forbidden.Operation");
        return;
    }
    auto view = controller();
    if (!view)
        return;
    // The rows asked about are the ones deleted, whatever the listing shows by the time the user answers.
    const auto rows = fileModels(indexSet, remoteFileDataSource);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    view->showDeleteAlert(true, indexSet, [weak, rows] {
        if (auto self = weak.lock())
            for (const auto& row : rows)
                self->deleteRemoteItemAction(row);
    });
}

void FileTransferViewModel::deleteRemoteItemAction(const FileTransferModel& row) {
    const bool folder = row.remoteType && *row.remoteType == vexo_pb::FT_Dir;
    auto request =
        folder ? remoteManager().requestRemoveDirectory(row.path) : remoteManager().requestRemoveFile(row.path);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    const std::string path = row.path;
    request.observe([weak, path](const Promise<bool>::Result& result) {
        auto self = weak.lock();
        if (!self)
            return;
        if (result.index() == 0 && std::get<0>(result)) {
            Log::info("文件传输-远端删除成功-" + path);
            self->refreshRemoteTable();
            return;
        }
        Log::error("文件传输-远端删除失败-" + path);
        if (auto view = self->controller())
            view->showDeleteFailAlert();
    });
}

void FileTransferViewModel::tapRemoteSentButton() {
    Log::info("文件传输-下载按钮");
    if (currentLocalPath_ == std::optional<std::string>(kLocalRoot) || currentRemotePath_ == kRemoteRoot) {
        toast("FileTrans.Forbidden.path");
        return;
    }
    // The folder it would send into has not answered its listing yet.
    if (!localFolderListed())
        return;
    auto view = controller();
    if (!view)
        return;
    const auto selection = view->takeSelectedRows(FileTransferListType::remote);
    Log::info("文件传输-下载选择-" + std::to_string(selection.size()));
    if (selection.empty())
        return;
    const auto rows = fileModels(selection, remoteFileDataSource);
    if (rows.empty())
        return;
    addDownloadTransferTask(rows);
}

std::vector<FileTransferModel>
FileTransferViewModel::excludeQueuedDownloads(const std::vector<FileTransferModel>& items) const {
    std::vector<FileTransferModel> kept;
    for (const auto& item : items) {
        const bool queued = std::any_of(statusFileDataSource.begin(), statusFileDataSource.end(), [&](const auto& row) {
            return isUnfinished(row) && row.name == item.name && row.sendPath == item.path && row.acceptPath &&
                   currentLocalPath_ && *row.acceptPath == *currentLocalPath_;
        });
        if (!queued)
            kept.push_back(item);
    }
    return kept;
}

void FileTransferViewModel::addDownloadTransferTask(const std::vector<FileTransferModel>& items) {
    const auto kept = excludeQueuedDownloads(items);
    std::vector<FileTransferGrouInfo> groups;
    for (const auto& row : kept) {
        const int64_t index = getTaskIndex();
        if (row.path.empty())
            continue;
        const std::string url = FileTransferRows::remoteURL(row.path);
        addRemoteStatusItem(index, row, currentLocalPath_, url);
        FileTransferGrouInfo group;
        group.transferIndex = index;
        group.url = url;
        group.queuePriority = 1;
        Log::info("文件传输-下载任务-" + row.name + "-" + std::to_string(index) + "-" + url + "-" +
                  currentLocalPath_.value_or(""));
        groups.push_back(std::move(group));
    }
    Log::info("文件传输-下载任务数-" + std::to_string(items.size()) + "-" + std::to_string(kept.size()) + "-" +
              std::to_string(groups.size()));
    if (!groups.empty())
        remoteManager().addTransferTaskGroup(std::move(groups));
}

void FileTransferViewModel::addDownloadTransferTaskForRetry(const std::vector<FileTransferStatusListModel>& items) {
    std::vector<FileTransferStatusListModel> rows;
    for (auto row : filterRetryItems(items)) {
        const int64_t oldIndex = row.index;
        row.index = getTaskIndex();
        row.status = FileTransferStatusModel::wait(false);
        updateStatusItem(oldIndex, row);
        Log::info("文件传输-重试下载-" + row.name.value_or("") + "-" + std::to_string(row.index) + "-" +
                  row.transferUrl + "-" + row.acceptPath.value_or(""));
        rows.push_back(std::move(row));
    }
    Log::info("文件传输-重试下载数-" + std::to_string(items.size()) + "-" + std::to_string(rows.size()));
    if (!rows.empty())
        queueDownloads(std::move(rows), true);
}

void FileTransferViewModel::queueDownloads(std::vector<FileTransferStatusListModel> rows, bool retry) {
    struct Partial {
        bool held = false;
        uint64_t size = 0;
    };
    std::vector<int64_t> ids;
    for (const auto& row : rows)
        ids.push_back(row.index);
    // A pause or cancel given while the partial files are looked at is kept for when they answer.
    remoteManager().queueManager().expectTasks(ids);
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    auto shared = std::make_shared<std::vector<FileTransferStatusListModel>>(std::move(rows));
    localWork_->run<std::vector<Partial>>(
        [shared] {
            std::vector<Partial> found;
            for (const auto& row : *shared) {
                Partial partial;
                if (row.currentFile && row.currentFile->localUrl) {
                    partial.held = holdsPartialFile(row);
                    const auto path = FileTransferFileUntil::filePath(*row.currentFile->localUrl);
                    partial.size = path ? FileTransferFileUntil::getFileDetailInfo(*path).size.value_or(0) : 0;
                }
                found.push_back(partial);
            }
            return found;
        },
        [weak, shared, retry](std::vector<Partial> found) {
            auto self = weak.lock();
            if (!self)
                return;
            std::vector<FileTransferGrouInfo> groups;
            for (size_t i = 0; i < shared->size() && i < found.size(); ++i) {
                const auto& row = (*shared)[i];
                // A row removed, cancelled, paused or started again meanwhile is not queued by this turn.
                const auto* now = self->findStatusItem(row.index);
                if (!now || !isUnfinished(*now) || now->status.state == FileTransferStatusModel::Case::paused) {
                    (void)self->remoteManager().queueManager().dropExpectedTask(row.index);
                    continue;
                }
                // What an earlier run received is kept on disk: the retry goes on from it, under its own name.
                if (!retry || found[i].held) {
                    if (retry)
                        Log::info("文件传输-重试下载-续传-" + *row.currentFile->localUrl);
                    groups.push_back(self->covertGroupInfoFromModel(row, found[i].size));
                    continue;
                }
                FileTransferGrouInfo group;
                group.transferIndex = row.index;
                group.url = row.transferUrl;
                group.queuePriority = 1;
                group.localDocumentsPath = row.acceptPath;
                groups.push_back(std::move(group));
            }
            if (!groups.empty())
                self->remoteManager().addTransferTaskGroup(std::move(groups));
        });
}

bool FileTransferViewModel::holdsPartialFile(const FileTransferStatusListModel& row) {
    if (row.transferType != FileTransferListType::remote || !row.acceptPath || !row.fileInfos ||
        row.fileInfos->empty() || !row.currentFile || !row.currentFile->localUrl)
        return false;
    // A stored row holds the current file apart from its list: the two are matched by path.
    const auto& first = row.fileInfos->front();
    if (!first || first->relPath != row.currentFile->relPath || first->localUrl != row.currentFile->localUrl)
        return false;
    return FileTransferDownloadOperation::partialFileAt(*row.currentFile->localUrl,
                                                        FileTransferFileUntil::localPath(*row.acceptPath))
        .has_value();
}
