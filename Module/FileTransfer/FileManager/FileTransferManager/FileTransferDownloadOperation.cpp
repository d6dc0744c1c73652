#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferDownloadOperation.h"

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Proto/FeatureLevels.h"
#include "Proto/FileTransferAnswers.h"
#include "Proto/FileTransferRequests.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kNoSpace = -2201;

bool existsAt(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool isInside(const fs::path& item, const fs::path& folder) {
    std::error_code error;
    const auto base = fs::weakly_canonical(folder, error);
    if (error || base.empty())
        return false;
    const auto parent = fs::weakly_canonical(item.parent_path(), error);
    if (error)
        return false;
    auto [end, _] = std::mismatch(base.begin(), base.end(), parent.begin(), parent.end());
    return end == base.end();
}

bool notWritable(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

VexoPb_RpcResponse answerOf(const std::function<void(VexoPb_FileTransferFtpResponse&)>& fill) {
    VexoPb_RpcResponse response;
    fill(*response.mutable_file_transfer_ftp_response());
    return response;
}

} // namespace

FileTransferDownloadOperation::FileTransferDownloadOperation(FileTransferGrouInfo info)
    : FileTransferOperation(std::move(info)) {
    operationType_ = FileTransferType::download;
    localDocumentsPath_ = groupInfo_.localDocumentsPath
                              ? FileTransferFileUntil::localPath(*groupInfo_.localDocumentsPath)
                              : FileTransferFileUntil::documentsFolder();
    conflictStrategy = groupInfo_.conflictStrategy.value_or(FileTransferFileConflictHandle::none);
}

uint64_t FileTransferDownloadOperation::availableDiskSpace() const {
    return FileTransferFileUntil::freeSpace(localDocumentsPath_).value_or(0);
}

void FileTransferDownloadOperation::startTransfer() {
    ended_ = false;
    isConflictHandlingDone = false;
    waitingAsks_.clear();
    std::weak_ptr<Operation> weak = weak_from_this();
    DispatchQueue::main().async([weak] {
        auto self = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
        if (!self)
            return;
        if (self->isSetFinish() || self->isCancelled()) {
            self->safeFinishOperation(true, "main.noself");
            return;
        }
        self->transferStartTime = Clock::current().wallTime();
        std::optional<std::vector<VexoPb_FileInfo>> ownList;
        if (self->groupInfo_.fileInfos) {
            ownList.emplace();
            for (const auto& stored : *self->groupInfo_.fileInfos)
                ownList->push_back(stored.fileInfo);
        }
        const std::string path = FileTransferFileUntil::decodePercentEncoding(self->transferUrl());
        self->sendRequest(FileTransferRequests::sendRequest(self->taskId(), path, ownList))
            .observe([weak](const Promise<VexoPb_RpcResponse>::Result& result) {
                auto op = std::static_pointer_cast<FileTransferDownloadOperation>(weak.lock());
                if (!op || op->ended_)
                    return;
                const bool expected = result.index() == 0 && std::get<0>(result).has_file_transfer_ftp_response() &&
                                      std::get<0>(result).file_transfer_ftp_response().has_send_response();
                if (!expected) {
                    op->fail(Error("downloadFileReq-PbError", kRequestFailed), "startTransfer",
                             vexo_pb::FT_PROTOCOL_ERROR);
                    return;
                }
                const auto& answer = std::get<0>(result).file_transfer_ftp_response().send_response();
                if (answer.err() != vexo_pb::FT_SUCCEEDED) {
                    op->fail(Error("downloadFileReq-PbError", answer.err()), "startTransfer", answer.err());
                    return;
                }
                op->folderName = answer.folder_name();
                FeatureLevels peer;
                auto target = op->liveDelegate();
                peer.fileTransferFtp = target && target->isSupportListCompress() ? 2 : 1;
                op->configDownloadInfo(FileTransferAnswers::sendResponseFiles(answer, peer));
            });
    });
}

void FileTransferDownloadOperation::configDownloadInfo(const std::vector<VexoPb_FileInfo>& fileInfos) {
    std::vector<FileTransferOperationFileInfo> fresh;
    for (const auto& info : fileInfos) {
        FileTransferOperationFileInfo entry;
        entry.url = FileTransferFileUntil::decodePercentEncoding(info.rel_path());
        entry.fileInfo = info;
        fresh.push_back(std::move(entry));
    }
    if (groupInfo_.fileInfos) {
        files = *groupInfo_.fileInfos;
        for (size_t k = 0; k < fresh.size(); ++k) {
            for (size_t at = 0; at < files.size(); ++at) {
                if (files[at].fileInfo.rel_path() != fresh[k].fileInfo.rel_path())
                    continue;
                if (at != 0 && k < files.size())
                    files[k] = fresh[k];
                break;
            }
        }
    } else {
        files = std::move(fresh);
    }
    if (groupInfo_.totalBytes != 0) {
        totalBytes = groupInfo_.totalBytes;
    } else {
        uint64_t sum = 0;
        for (const auto& file : files) {
            const uint64_t size = file.fileInfo.size();
            // An unknown size, or sizes whose sum does not fit, leave the task without a total.
            if (size == std::numeric_limits<uint64_t>::max() || sum > std::numeric_limits<uint64_t>::max() - size) {
                fail(Error("prepareTransfer", -2101), "startTransfer", vexo_pb::FT_PROTOCOL_ERROR);
                return;
            }
            sum += size;
        }
        totalBytes = sum;
    }
    transferredBytes = groupInfo_.transferedBytes;
    taskInfo_.reset();
    if (auto target = liveDelegate(); target && !target->updateTaskTotalBytes(taskInfo())) {
        fail(Error("prepareTransfer", -2101), "startTransfer", vexo_pb::FT_UNEXPECTED_ERROR);
        return;
    }
    if (!groupInfo_.floderName.empty()) {
        folderName = groupInfo_.floderName;
    } else if (!folderName.empty()) {
        const auto relative = FileTransferFileUntil::confinedPath(folderName);
        auto root = FileTransferFileUntil::openFolder(localDocumentsPath_);
        if (!relative || !root.valid()) {
            fail(Error("create Directory fail", -2202), "startTransfer", vexo_pb::FT_PROTOCOL_ERROR);
            return;
        }
        folderName = relative->string();
        if (conflictStrategy == FileTransferFileConflictHandle::override) {
            // Walked like every other step: a link on the way is refused below, never followed to remove.
            if (const int removed = FileTransferFileUntil::removeConfined(root.get(), *relative);
                removed != 0 && removed != -ENOENT)
                Log::info("文件传输log - 下载 覆盖目录未删除 " + folderName + " " + std::to_string(removed));
        } else if (conflictStrategy == FileTransferFileConflictHandle::reserve)
            folderName = (relative->parent_path() /
                          FileTransferFileUntil::uniqueFileName(localDocumentsPath_ / relative->parent_path(),
                                                                relative->filename().string()))
                             .string();
        if (const int made = FileTransferFileUntil::createConfinedFolders(root.get(), folderName); made != 0) {
            fail(Error("create Directory fail", notWritable(-made) ? kFolderNotWritable : -2202), "startTransfer",
                 vexo_pb::FT_IO_ERROR);
            return;
        }
    }
    taskInfo()->floderName = folderName;
    if (auto target = liveDelegate())
        target->updateTaskFileInfos(taskInfo());
    isConflictHandlingDone = true;
    auto asks = std::move(waitingAsks_);
    waitingAsks_.clear();
    for (const auto& ask : asks) {
        if (ended_ || isCancelled())
            return;
        downloadNextFile(ask);
    }
}

void FileTransferDownloadOperation::receivePeerRequest(const VexoPb_FileTransferFtpRequest& request) {
    if (isCancelled() || ended_ || !FileTransferAnswers::belongsToDownload(request, taskId()))
        return;
    switch (request.which_case()) {
    case VexoPb_FileTransferFtpRequest::kFileAsk:
        if (isConflictHandlingDone)
            downloadNextFile(request.file_ask());
        else
            waitingAsks_.push_back(request.file_ask());
        return;
    case VexoPb_FileTransferFtpRequest::kFileBlock:
        downloadFileChunks(request.file_block());
        return;
    case VexoPb_FileTransferFtpRequest::kComplete:
        downloadFileFinish(request.complete());
        return;
    case VexoPb_FileTransferFtpRequest::kDirSizeRead:
        if (auto target = liveDelegate())
            target->transferSizeIndicator(transferIndex(), request.dir_size_read().size());
        return;
    default:
        return;
    }
}

void FileTransferDownloadOperation::stopCancelled(const std::string& reason) {
    ended_ = true;
    reportFailure(Error("downloadNextFile - isCancel", cancelCode()));
    safeFinishOperation(true, reason);
}

void FileTransferDownloadOperation::downloadNextFile(const VexoPb_FileTransferAsk& ask) {
    if (isCancelled()) {
        stopCancelled("downloadNextFile.cancel");
        return;
    }
    const int32_t fileIndex = ask.has_id() ? ask.id().file_index() : 0;
    const size_t position = fileIndex >= 1 ? size_t(fileIndex - 1) : 0;
    // A resumed file needs room only for what is still to come.
    // A stored entry whose partial file is gone (a list stored just before its file ended) starts afresh.
    const bool fromStore = position < files.size() && files[position].localUrl &&
                           partialFileAt(*files[position].localUrl, localDocumentsPath_).has_value();
    const uint64_t held = position == 0 && fromStore ? groupInfo_.resumPoint : 0;
    if (const auto refusal = FileTransferAnswers::checkDownloadAsk(ask, files.size(), availableDiskSpace(), held)) {
        const bool space = *refusal == FileTransferAnswers::kDiskSpaceNotAvailable;
        sendFileConfirm(ask, 0, space ? vexo_pb::FT_OUT_OF_DISK_SPACE : vexo_pb::FT_PROTOCOL_ERROR);
        fail(Error(*refusal, space ? -2201 : -1), "downloadNextFile.checkDownLoadRulesAvailable",
             space ? vexo_pb::FT_OUT_OF_DISK_SPACE : vexo_pb::FT_PROTOCOL_ERROR);
        return;
    }
    const auto& entry = files[position];
    Log::debug("文件传输log - 下载 ask " + entry.fileInfo.rel_path());
    if (entry.fileInfo.modified_time() != ask.last_modified()) {
        sendFileConfirm(ask, 0, vexo_pb::FT_PROTOCOL_ERROR);
        fail(Error("File-Prepare", -2105), "downloadNextFile.lastModified", vexo_pb::FT_PROTOCOL_ERROR);
        return;
    }
    transferDownloadFileHandle_.reset();
    const auto peerPath = FileTransferFileUntil::confinedPath(entry.fileInfo.rel_path());
    const std::string expectedName = peerPath ? peerPath->filename().string() : std::string();
    currentFromStore_ = fromStore;
    const bool made = fromStore ? openStoredFile(*entry.localUrl, expectedName) : createAllocateFileSpace(entry);
    if (!made) {
        sendFileConfirm(ask, 0, vexo_pb::FT_IO_ERROR);
        fail(Error("create file error", notWritable(createError_) ? kFolderNotWritable : -1),
             "downloadNextFile.fileUrl", vexo_pb::FT_IO_ERROR);
        return;
    }
    currentTransferFileIndex = int64_t(position);
    currentTransferUrl = FileTransferFileUntil::fileURL(currentFolderPath_ / currentTempName_);
    currentTransferFileOffset = held;
    if (auto target = liveDelegate())
        target->transferFileProgressDetail(transferIndex(), entry, currentTransferUrl,
                                           FileTransferGroupFileStatus::of(FileTransferGroupFileStatus::Kind::unowned));
    sendFileConfirm(ask, currentTransferFileOffset);
}

bool FileTransferDownloadOperation::openStoredFile(const std::string& localUrl, const std::string& expectedName) {
    const auto partial = partialFileAt(localUrl, localDocumentsPath_);
    if (!partial) {
        Log::error("文件传输log - 下载 续传文件不可用 " + localUrl);
        return false;
    }
    const fs::path& path = *partial;
    currentFolder_ = FileTransferFileUntil::openFolder(path.parent_path());
    if (!currentFolder_.valid())
        return false;
    currentFolderPath_ = path.parent_path();
    currentTempName_ = path.filename().string();
    currentFinalName_ = FileTransferFileUntil::finalNameOf(currentTempName_, expectedName,
                                                           FileTransferFileUntil::nameMaxAt(currentFolder_.get()));
    transferDownloadFileHandle_ = FileTransferFileHandle(
        ::openat(currentFolder_.get(), currentTempName_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    return transferDownloadFileHandle_.valid();
}

bool FileTransferDownloadOperation::createAllocateFileSpace(const FileTransferOperationFileInfo& entry) {
    if (conflictStrategy == FileTransferFileConflictHandle::skip)
        return false;
    auto relative = FileTransferFileUntil::confinedPath(entry.fileInfo.rel_path());
    if (!relative)
        return false;
    if (!folderName.empty())
        *relative = fs::path(folderName) / *relative;
    auto root = FileTransferFileUntil::openFolder(localDocumentsPath_);
    if (!root.valid())
        return false;
    currentFolder_ = FileTransferFileUntil::openConfinedParent(root.get(), *relative, true);
    if (!currentFolder_.valid()) {
        createError_ = -currentFolder_.error();
        Log::error("文件传输log - 下载 创建目录失败 " + relative->string());
        return false;
    }
    currentFolderPath_ = localDocumentsPath_ / relative->parent_path();
    std::string name = relative->filename().string();
    if (conflictStrategy == FileTransferFileConflictHandle::reserve)
        name = FileTransferFileUntil::uniqueFileName(currentFolderPath_, name);
    // A legal name of the longest length has no room for the suffix: its twin is named to fit this file system.
    const std::size_t nameMax = FileTransferFileUntil::nameMaxAt(currentFolder_.get());
    std::string temp = FileTransferFileUntil::downloadingName(name, nameMax);
    if (existsAt(currentFolder_.get(), temp)) {
        name = FileTransferFileUntil::uniqueFileName(currentFolderPath_, name);
        temp = FileTransferFileUntil::downloadingName(name, nameMax);
    }
    transferDownloadFileHandle_ = FileTransferFileHandle(
        ::openat(currentFolder_.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!transferDownloadFileHandle_.valid()) {
        createError_ = errno;
        Log::error("文件传输log - 下载 创建文件失败 " + temp);
        return false;
    }
    currentTempName_ = temp;
    currentFinalName_ = name;
    return true;
}

void FileTransferDownloadOperation::sendFileConfirm(const VexoPb_FileTransferAsk& ask, uint64_t resumePoint,
                                                    vexo_pb::FileTransferError error) {
    auto target = liveDelegate();
    if (!target)
        return;
    target->sendFileTransferResponse(answerOf([&](VexoPb_FileTransferFtpResponse& response) {
        auto* confirm = response.mutable_file_confirm();
        *confirm->mutable_id() = ask.id();
        confirm->set_skip(false);
        confirm->set_err(error);
        confirm->set_resume_point(resumePoint);
    }));
}

void FileTransferDownloadOperation::downloadFileChunks(const VexoPb_FileTransferBlock& block) {
    if (isCancelled()) {
        stopCancelled("downloadFileChunks.cancel");
        return;
    }
    if (!transferDownloadFileHandle_.valid() || !currentFolder_.valid() ||
        !existsAt(currentFolder_.get(), currentTempName_)) {
        fail(Error("Download SavePath Notfound", -4), "downloadFileChunks.nopath", vexo_pb::FT_IO_ERROR);
        return;
    }
    const std::string& data = block.data();
    if (data.size() > kMaxBlockBytes) {
        fail(Error("Download Block Too Large", -1), "downloadFileChunks.size", vexo_pb::FT_PROTOCOL_ERROR);
        return;
    }
    if (data.size() >= availableDiskSpace()) {
        fail(Error(FileTransferAnswers::kDiskSpaceNotAvailable, -2201),
             "downloadFileChunks.checkDiskSpaceCanHandleFileSize", vexo_pb::FT_OUT_OF_DISK_SPACE);
        return;
    }
    size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::pwrite(transferDownloadFileHandle_.get(), data.data() + written, data.size() - written,
                                   off_t(currentTransferFileOffset + written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const bool full = n < 0 && errno == ENOSPC;
            fail(full ? Error(FileTransferAnswers::kDiskSpaceNotAvailable, -2201) : Error("write file error", -1),
                 "downloadFileChunks.write", full ? vexo_pb::FT_OUT_OF_DISK_SPACE : vexo_pb::FT_IO_ERROR);
            return;
        }
        written += size_t(n);
    }
    // Confirmed only once the bytes are on disk: a confirm is a promise that they were kept.
    if (auto target = liveDelegate())
        target->sendFileTransferResponse(answerOf([&](VexoPb_FileTransferFtpResponse& response) {
            auto* confirm = response.mutable_block_confirm();
            *confirm->mutable_id() = block.id();
            confirm->set_block_id(block.block_id());
            confirm->set_err(vexo_pb::FT_SUCCEEDED);
            confirm->set_block_len(int32_t(data.size()));
        }));
    transferredBytes += data.size();
    currentTransferFileOffset += data.size();
    updateProgress();
    if (currentTransferFileIndex >= 0 && size_t(currentTransferFileIndex) < files.size())
        if (auto target = liveDelegate())
            target->transferFileProgressDetail(transferIndex(), files[size_t(currentTransferFileIndex)],
                                               currentTransferUrl,
                                               FileTransferGroupFileStatus::transferring(currentTransferFileOffset));
}

void FileTransferDownloadOperation::downloadFileFinish(const VexoPb_FileTransferComplete& complete) {
    transferDownloadFileHandle_.reset();
    if (complete.error() != vexo_pb::FT_SUCCEEDED) {
        fail(Error("Complete Error", complete.error()), "downloadFileFinish.error", vexo_pb::FT_UNSPECIFIED);
        return;
    }
    const bool hasFile = currentTransferUrl && currentTransferFileIndex >= 0 &&
                         size_t(currentTransferFileIndex) < files.size() && !currentTempName_.empty();
    auto target = liveDelegate();
    // The row lets go of a file once it has its name: until then a retry needs to find it.
    const auto reportCompleted = [&] {
        if (hasFile && target)
            target->transferFileProgressDetail(
                transferIndex(), files[size_t(currentTransferFileIndex)], currentTransferUrl,
                FileTransferGroupFileStatus::of(FileTransferGroupFileStatus::Kind::completed));
    };
    const int32_t fileIndex = complete.has_id() ? complete.id().file_index() : 0;
    if (target)
        target->sendFileTransferResponse(answerOf([&](VexoPb_FileTransferFtpResponse& response) {
            auto* result = response.mutable_result();
            result->mutable_id()->set_task_id(taskId());
            result->mutable_id()->set_file_index(fileIndex);
            result->set_file_error(vexo_pb::FT_SUCCEEDED);
        }));
    if (fileIndex == FileTransferRequests::kWholeTask) {
        reportCompleted();
        ended_ = true;
        if (target)
            target->transferCompleted(transferIndex(), transferUrl(), operationInfo());
        safeFinishOperation(true, "downloadFileFinish");
        return;
    }
    if (!hasFile)
        return;
    const std::string finalName = currentFinalName_;
    const int folder = currentFolder_.get();
    bool moved = true;
    switch (conflictStrategy) {
    case FileTransferFileConflictHandle::skip:
        reportCompleted();
        return;
    case FileTransferFileConflictHandle::override: {
        // A rename replaces a file, not a folder: whatever holds the name goes first.
        const int removed = FileTransferFileUntil::removeItemAt(folder, finalName);
        moved = (removed == 0 || removed == -ENOENT) &&
                ::renameat(folder, currentTempName_.c_str(), folder, finalName.c_str()) == 0;
        break;
    }
    default: {
        // The name is only claimed by the rename itself: whatever appears there meanwhile is kept, and the file
        // takes the next free name instead.
        const auto taken = FileTransferFileUntil::renameToFreeName(folder, currentTempName_, finalName);
        moved = taken.has_value();
        const std::string name = taken.value_or(finalName);
        if (moved && name != finalName)
            Log::info("文件传输log - 下载 重名另存 " + name);
        break;
    }
    }
    if (!moved) {
        // Every byte is here: the file stays under its temporary name, and a retry names it again.
        keepReceivedFile_ = true;
        fail(Error("Download Finish Move Error", kNameNotMade), "downloadFileFinish.catch", vexo_pb::FT_IO_ERROR);
        return;
    }
    reportCompleted();
    currentTempName_.clear();
    currentFinalName_.clear();
    currentTransferUrl.reset();
}

void FileTransferDownloadOperation::fail(const Error& error, const std::string& reason,
                                         vexo_pb::FileTransferError peerError) {
    if (ended_)
        return;
    ended_ = true;
    lastFailureCode_ = error.code();
    Log::info("文件传输log - 下载失败 index = " + std::to_string(transferIndex()) + " " + error.domain() + " " +
              std::to_string(error.code()));
    reportFailure(error);
    // The peer hears that this run ended, unless it ended the run itself.
    if (peerError != vexo_pb::FT_UNSPECIFIED)
        taskCompleteRequest(peerError);
    safeFinishOperation(false, reason);
}

void FileTransferDownloadOperation::finish(bool keep) {
    if (!keep && isExecuting() && !isSetFinish())
        deleteTransferFile();
    FileTransferOperation::finish(keep);
}

void FileTransferDownloadOperation::deleteTransferFile() {
    transferDownloadFileHandle_.reset();
    if (keepReceivedFile_) {
        Log::info("deleteTransferFile 已收完未能改名, 保留 " + currentTempName_);
        return;
    }
    // What earlier runs received is kept when there is only no room for the rest: room can be made.
    if (lastFailureCode_ == kNoSpace && (currentFromStore_ || !currentTransferUrl)) {
        Log::info("deleteTransferFile 空间不足, 保留未完成文件");
        return;
    }
    if (currentTransferUrl && currentFolder_.valid() && !currentTempName_.empty()) {
        Log::info("deleteTransferFile for transfer " + *currentTransferUrl);
        ::unlinkat(currentFolder_.get(), currentTempName_.c_str(), 0);
        if (auto target = liveDelegate())
            target->transferFileDeleted(FileTransferType::download, transferIndex(), transferUrl());
        return;
    }
    // A resumed run that could not reach the peer keeps what the earlier runs received.
    if (lastFailureCode_ == kRequestFailed || !groupInfo_.fileInfos)
        return;
    for (const auto& stored : *groupInfo_.fileInfos) {
        if (!stored.localUrl)
            continue;
        Log::info("deleteTransferFile for resume start " + *stored.localUrl);
        if (!removePartialFile(*stored.localUrl, localDocumentsPath_)) {
            Log::info("deleteTransferFile 非本任务的未完成文件, 不删除 " + *stored.localUrl);
            return;
        }
        if (auto target = liveDelegate())
            target->transferFileDeleted(FileTransferType::download, transferIndex(), transferUrl());
        return;
    }
}

std::optional<fs::path> FileTransferDownloadOperation::partialFileAt(const std::string& localUrl,
                                                                     const fs::path& folder) {
    auto path = FileTransferFileUntil::filePath(localUrl);
    if (!path || folder.empty())
        return std::nullopt;
    if (!path->string().ends_with(FileTransferFileUntil::kDownloadingSuffix))
        *path += std::string(FileTransferFileUntil::kDownloadingSuffix);
    std::error_code error;
    if (!isInside(*path, folder) || !fs::is_regular_file(fs::symlink_status(*path, error)))
        return std::nullopt;
    return path;
}

bool FileTransferDownloadOperation::removePartialFile(const std::string& localUrl, const fs::path& folder) {
    const auto path = partialFileAt(localUrl, folder);
    // unlink never takes a folder, should one replace the file after the check.
    return path && ::unlink(path->c_str()) == 0;
}
