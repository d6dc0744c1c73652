#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferManager.h"

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDiskQueue.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferOperation.h"
#include "Platform/DispatchQueue.h"
#include "Proto/FileTransferAnswers.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Which = VexoPb_FileTransferFtpResponse::WhichCase;

bool succeeded(const VexoPb_RpcResponse& answer, Which which) {
    if (!answer.has_file_transfer_ftp_response() || answer.file_transfer_ftp_response().which_case() != which)
        return false;
    const auto& response = answer.file_transfer_ftp_response();
    switch (which) {
    case Which::kOperationResult:
        return response.operation_result().file_error() == vexo_pb::FT_SUCCEEDED;
    case Which::kResult:
        return response.result().file_error() == vexo_pb::FT_SUCCEEDED;
    case Which::kFileDirectory:
        return response.file_directory().file_error() == vexo_pb::FT_SUCCEEDED;
    default:
        return true;
    }
}

std::string lastComponent(const std::string& url) {
    std::string text = url;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const auto slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

} // namespace

std::shared_ptr<FileTransferManager> FileTransferManager::make(FileTransferType transferType,
                                                               std::weak_ptr<FileTransferDelegate> delegate,
                                                               std::optional<int64_t> maxTransferCount) {
    return std::shared_ptr<FileTransferManager>(
        new FileTransferManager(transferType, std::move(delegate), maxTransferCount));
}

FileTransferManager::FileTransferManager(FileTransferType transferType, std::weak_ptr<FileTransferDelegate> delegate,
                                         std::optional<int64_t> maxTransferCount)
    : fileTransferType_(transferType), delegate_(delegate),
      queueManager_(FileTransferTaskQueueManager::make(transferType, std::move(delegate), maxTransferCount)) {}

const std::string& FileTransferManager::localDocumentsPath() {
    if (!localDocumentsPath_)
        localDocumentsPath_ = FileTransferFileUntil::documentsFolder().string();
    return *localDocumentsPath_;
}

Promise<VexoPb_RpcResponse> FileTransferManager::send(const VexoPb_FileTransferFtpRequest& request) {
    auto target = delegate_.lock();
    // Without a window nothing is sent, and the caller hears so at once.
    if (!target)
        return Promise<VexoPb_RpcResponse>::rejected(
            Error("FileTransferDelegate", FileTransferOperation::kRequestFailed, "no window"));
    return target->sendFileTransferRequest(FileTransferRequests::rpc(request));
}

Promise<VexoPb_FileDirectory> FileTransferManager::requestReadDirectory(const std::string& path) {
    return send(FileTransferRequests::readDir(nextTaskId(), path))
        .then([](const VexoPb_RpcResponse& answer) -> Promise<VexoPb_FileDirectory> {
            if (!succeeded(answer, Which::kFileDirectory))
                return Promise<VexoPb_FileDirectory>::rejected(Error("ftFileNotFound", -1));
            return Promise<VexoPb_FileDirectory>::fulfilled(answer.file_transfer_ftp_response().file_directory());
        });
}

Promise<bool> FileTransferManager::requestRename(const std::string& path, const std::string& newName) {
    return send(FileTransferRequests::rename(path, newName)).map([](const VexoPb_RpcResponse& answer) {
        return succeeded(answer, Which::kOperationResult);
    });
}

Promise<std::string> FileTransferManager::requestCreateDirectory(const std::string& path) {
    return send(FileTransferRequests::dirCreate(path))
        .then([](const VexoPb_RpcResponse& answer) -> Promise<std::string> {
            if (!succeeded(answer, Which::kOperationResult))
                return Promise<std::string>::rejected(Error("fileDirCreateErr", -1));
            return Promise<std::string>::fulfilled(answer.file_transfer_ftp_response().operation_result().path());
        });
}

Promise<bool> FileTransferManager::requestRemoveDirectory(const std::string& path) {
    return send(FileTransferRequests::removeDir(nextTaskId(), path)).map([](const VexoPb_RpcResponse& answer) {
        return succeeded(answer, Which::kResult);
    });
}

Promise<bool> FileTransferManager::requestRemoveFile(const std::string& path) {
    return send(FileTransferRequests::removeFile(path)).map([](const VexoPb_RpcResponse& answer) {
        return succeeded(answer, Which::kOperationResult);
    });
}

Promise<std::vector<std::string>> FileTransferManager::requestFileExist(const std::vector<std::string>& names) {
    return requestFileExist(uploadTargetPath, names);
}

Promise<std::vector<std::string>> FileTransferManager::requestFileExist(const std::string& path,
                                                                        const std::vector<std::string>& names) {
    return send(FileTransferRequests::fileExist(path, names)).map([](const VexoPb_RpcResponse& answer) {
        if (!succeeded(answer, Which::kFileExistResponse))
            return std::vector<std::string>{};
        return FileTransferAnswers::conflictingNames(answer.file_transfer_ftp_response().file_exist_response());
    });
}

void FileTransferManager::deleteRemoteTempFile(const std::string& uniqueID) {
    send(FileTransferRequests::clearSendTemp(uniqueID))
        .observe([uniqueID](const Promise<VexoPb_RpcResponse>::Result& r) {
            if (r.index() == 1)
                Log::info("文件传输log, uniqueID = " + uniqueID + ", 调用clearSendTemp_p 清除download失败, " +
                          std::get<1>(r).description());
            else if (succeeded(std::get<0>(r), Which::kOperationResult))
                Log::info("文件传输log, uniqueID = " + uniqueID + ", 调用clearSendTemp_p 清除download成功。");
        });
}

void FileTransferManager::addTransferTaskGroup(std::vector<FileTransferGrouInfo> files) {
    Log::info("文件传输log - 添加传输任务组, 数量 = " + std::to_string(files.size()));
    if (fileTransferType_ == FileTransferType::download) {
        if (files.empty())
            return;
        std::vector<int64_t> ids;
        // Each folder's checks on a queue of its own: a folder that stalls holds only the tasks into it.
        std::vector<std::pair<fs::path, std::vector<FileTransferGrouInfo>>> byFolder;
        for (auto& task : files) {
            // Like an upload's target: the folder on show when the task was made, whatever the user opens next.
            if (!task.localDocumentsPath)
                task.localDocumentsPath = localDocumentsPath();
            const auto folder =
                FileTransferFileUntil::filePath(*task.localDocumentsPath).value_or(fs::path(*task.localDocumentsPath));
            ids.push_back(task.transferIndex);
            auto at =
                std::find_if(byFolder.begin(), byFolder.end(), [&](const auto& each) { return each.first == folder; });
            if (at == byFolder.end())
                at = byFolder.insert(byFolder.end(), {folder, {}});
            at->second.push_back(std::move(task));
        }
        queueManager_->expectTasks(ids);
        for (auto& [folder, tasks] : byFolder)
            checkDownloadNames(folder, std::move(tasks));
        return;
    }
    // The target is the folder on show when the task was made: the user may open another one while the peer
    // answers the name check or the conflict question is open.
    std::vector<std::string> targets;
    std::vector<int64_t> ids;
    for (auto& task : files) {
        ids.push_back(task.transferIndex);
        if (!task.uploadTargetPath)
            task.uploadTargetPath = uploadTargetPath;
        if (std::find(targets.begin(), targets.end(), *task.uploadTargetPath) == targets.end())
            targets.push_back(*task.uploadTargetPath);
    }
    queueManager_->expectTasks(ids);
    std::vector<Promise<std::vector<std::string>>> checks;
    for (const auto& target : targets) {
        std::vector<std::string> names;
        for (const auto& task : files)
            if (*task.uploadTargetPath == target)
                names.push_back(lastComponent(task.url));
        checks.push_back(requestFileExist(target, names));
    }
    std::weak_ptr<FileTransferManager> weak = weak_from_this();
    when(checks).observe([weak, targets, files = std::move(files)](
                             const Promise<std::vector<std::vector<std::string>>>::Result& result) mutable {
        auto self = weak.lock();
        if (!self)
            return;
        if (result.index() == 1) {
            Log::info("文件传输log - 上传文件获取目录列表失败：" + std::get<1>(result).description());
            for (const auto& task : files) {
                const int64_t index = task.transferIndex;
                // A row paused or cancelled while the check was out keeps what it was given.
                if (!self->queueManager_->dropExpectedTask(index))
                    continue;
                std::weak_ptr<FileTransferDelegate> delegate = self->delegate_;
                DispatchQueue::main().async([delegate, index] {
                    if (auto target = delegate.lock())
                        target->transferFailed(index, Error("file_err", -2202), FileTransferResultInfo{});
                });
            }
            return;
        }
        const auto& existing = std::get<0>(result);
        std::vector<FileTransferGrouInfo> conflicting;
        for (const auto& task : files) {
            const auto at = size_t(std::find(targets.begin(), targets.end(), *task.uploadTargetPath) - targets.begin());
            const auto& names = existing[at];
            if (std::find(names.begin(), names.end(), lastComponent(task.url)) != names.end())
                conflicting.push_back(task);
        }
        self->askAndQueue(std::move(files), std::move(conflicting));
    });
}

void FileTransferManager::checkDownloadNames(const fs::path& folder, std::vector<FileTransferGrouInfo> tasks) {
    auto& disk = disks_[folder];
    if (!disk)
        disk = std::make_shared<FileTransferDiskQueue>("com.vexo.fileTransfer.conflictCheck");
    std::vector<fs::path> targets;
    for (const auto& task : tasks)
        targets.push_back(folder / lastComponent(FileTransferFileUntil::decodePercentEncoding(task.url)));
    std::weak_ptr<FileTransferManager> weak = weak_from_this();
    disk->run<std::vector<bool>>(
        [targets = std::move(targets)] {
            std::vector<bool> taken;
            for (const auto& target : targets) {
                std::error_code error;
                taken.push_back(fs::exists(fs::symlink_status(target, error)));
            }
            return taken;
        },
        [weak, tasks = std::move(tasks)](std::vector<bool> taken) mutable {
            auto self = weak.lock();
            if (!self)
                return;
            std::vector<FileTransferGrouInfo> conflicting;
            for (size_t i = 0; i < tasks.size() && i < taken.size(); ++i)
                if (taken[i])
                    conflicting.push_back(tasks[i]);
            self->askAndQueue(std::move(tasks), std::move(conflicting));
        });
}

void FileTransferManager::askAndQueue(std::vector<FileTransferGrouInfo> tasks,
                                      std::vector<FileTransferGrouInfo> conflicting) {
    // Nothing is asked about a task paused or cancelled while its check was out.
    const auto withdrawn = [this](const FileTransferGrouInfo& task) {
        return !queueManager_->isWanted(task.transferIndex);
    };
    std::erase_if(conflicting, withdrawn);
    std::erase_if(tasks, [&](const FileTransferGrouInfo& task) {
        if (!withdrawn(task))
            return false;
        (void)queueManager_->dropExpectedTask(task.transferIndex);
        return true;
    });
    if (tasks.empty())
        return;
    if (conflicting.empty()) {
        queue(std::move(tasks), {});
        return;
    }
    auto target = delegate_.lock();
    if (!target) {
        forgetExpected(tasks);
        return;
    }
    std::weak_ptr<FileTransferManager> weak = weak_from_this();
    target->transferFileConflict(conflicting)
        .observe([weak, tasks = std::move(tasks)](
                     const Promise<std::map<int64_t, FileTransferFileConflictHandle>>::Result& result) mutable {
            auto self = weak.lock();
            if (!self)
                return;
            if (result.index() == 1) {
                Log::info("文件传输log - 文件冲突处理错误：" + std::get<1>(result).description());
                self->forgetExpected(tasks);
                return;
            }
            self->queue(std::move(tasks), std::get<0>(result));
        });
}

void FileTransferManager::queue(std::vector<FileTransferGrouInfo> tasks,
                                const std::map<int64_t, FileTransferFileConflictHandle>& choices) {
    for (auto& task : tasks) {
        const auto chosen = choices.find(task.transferIndex);
        if (chosen != choices.end() && chosen->second == FileTransferFileConflictHandle::skip) {
            (void)queueManager_->dropExpectedTask(task.transferIndex);
            continue;
        }
        if (task.fileInfos)
            task.conflictStrategy = FileTransferFileConflictHandle::resusm;
        else
            task.conflictStrategy = chosen != choices.end() ? chosen->second : FileTransferFileConflictHandle::none;
        if (!task.localDocumentsPath)
            task.localDocumentsPath = localDocumentsPath();
        std::weak_ptr<FileTransferTaskQueueManager> queue = queueManager_;
        DispatchQueue::main().async([queue, task] {
            if (auto manager = queue.lock())
                manager->addTask(task);
        });
    }
}

void FileTransferManager::forgetExpected(const std::vector<FileTransferGrouInfo>& tasks) {
    for (const auto& task : tasks)
        (void)queueManager_->dropExpectedTask(task.transferIndex);
}
