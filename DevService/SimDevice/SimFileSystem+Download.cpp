#include "DevService/SimDevice/SimFileSystem+Tasks.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Proto/CompressedList.h"
#include "Quarn/quarn.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

VexoPb_FileTransferFtpResponse sendResponse(const VexoPb_FileTransferSendRequest& request,
                                            vexo_pb::FileTransferError error) {
    VexoPb_FileTransferFtpResponse response;
    auto* answer = response.mutable_send_response();
    *answer->mutable_id() = request.id();
    answer->set_err(error);
    return response;
}

vexo_pb::TaskId taskFile(int32_t taskId, int32_t fileIndex) {
    vexo_pb::TaskId id;
    id.set_task_id(taskId);
    id.set_file_index(fileIndex);
    return id;
}

uint64_t modifiedSeconds(const struct stat& info) {
    return uint64_t(std::max<time_t>(info.st_mtim.tv_sec, 0));
}

// Regular files below the folder in name order, links never followed; rel_path with Windows separators.
void collect(const fs::path& folder, const std::string& prefix, std::vector<SimFileSystem::Outgoing::File>& out) {
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    for (const auto& entry : entries) {
        struct stat info {};
        if (::lstat(entry.c_str(), &info) != 0)
            continue;
        const std::string rel = prefix + entry.filename().string();
        if (S_ISDIR(info.st_mode))
            collect(entry, rel + "\\", out);
        else if (S_ISREG(info.st_mode))
            out.push_back({rel, entry, uint64_t(info.st_size), modifiedSeconds(info)});
    }
}

} // namespace

VexoPb_FileTransferFtpResponse SimFileSystem::sendRequest(uint32_t peer,
                                                          const VexoPb_FileTransferSendRequest& request) {
    if (auto failure = failureFor(Request::kSendRequest))
        return sendResponse(request, *failure);
    const auto host = hostPath(request.path());
    struct stat info {};
    if (!host || ::lstat(host->c_str(), &info) != 0 || !(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
        return sendResponse(request, vexo_pb::FT_FILE_NOT_FOUND);

    auto task = std::make_unique<Outgoing>();
    task->peer = peer;
    task->taskId = request.id().task_id();
    const bool folder = S_ISDIR(info.st_mode);
    const fs::path base = folder ? *host : host->parent_path();
    if (!request.list_data().empty()) {
        // A resumed task names the files it still lacks.
        VexoPb_FileList list;
        if (!CompressedList::read(request.list_data(), list))
            return sendResponse(request, vexo_pb::FT_PROTOCOL_ERROR);
        for (const auto& file : list.files()) {
            const auto relative = FileTransferFileUntil::confinedPath(file.rel_path());
            struct stat fileInfo {};
            if (!relative || ::lstat((base / *relative).c_str(), &fileInfo) != 0 || !S_ISREG(fileInfo.st_mode))
                return sendResponse(request, vexo_pb::FT_FILE_NOT_FOUND);
            task->files.push_back(
                {file.rel_path(), base / *relative, uint64_t(fileInfo.st_size), modifiedSeconds(fileInfo)});
        }
    } else if (folder) {
        collect(*host, "", task->files);
    } else {
        task->files.push_back({host->filename().string(), *host, uint64_t(info.st_size), modifiedSeconds(info)});
    }

    auto response = sendResponse(request, vexo_pb::FT_SUCCEEDED);
    auto* answer = response.mutable_send_response();
    answer->set_folder_name(folder ? host->filename().string() : std::string());
    VexoPb_FileList list;
    uint64_t total = 0;
    for (const auto& file : task->files) {
        auto* entry = list.add_files();
        entry->set_rel_path(file.relPath);
        entry->set_size(file.size);
        entry->set_modified_time(file.modified);
        total += file.size;
    }
    if (levels_().compressedLists())
        answer->set_list_data(CompressedList::compress(list));
    else
        *answer->mutable_files() = list.files();
    if (withholds(Request::kSendRequest))
        return response;

    const int32_t taskId = task->taskId;
    outgoing_[taskId] = std::move(task);
    {
        std::lock_guard lock(mutex_);
        activeDownloads_.insert(taskId);
    }
    // The pushes follow the answer.
    after_(0, [this, taskId, folder, total] {
        const auto found = outgoing_.find(taskId);
        if (found == outgoing_.end())
            return;
        if (folder) {
            Request sizeReport;
            *sizeReport.mutable_dir_size_read()->mutable_id() = taskFile(taskId, -1);
            sizeReport.mutable_dir_size_read()->set_size(total);
            push(found->second->peer, std::move(sizeReport));
        }
        askNextFile(*found->second);
    });
    return response;
}

void SimFileSystem::askNextFile(Outgoing& task) {
    Request request;
    if (task.current >= task.files.size()) {
        task.stage = Outgoing::Stage::finishing;
        auto* complete = request.mutable_complete();
        *complete->mutable_id() = taskFile(task.taskId, -1);
        complete->set_error(vexo_pb::FT_SUCCEEDED);
    } else {
        task.stage = Outgoing::Stage::asking;
        const auto& file = task.files[task.current];
        auto* ask = request.mutable_file_ask();
        *ask->mutable_id() = taskFile(task.taskId, int32_t(task.current + 1));
        ask->set_last_modified(file.modified);
        ask->set_file_size(file.size);
    }
    push(task.peer, std::move(request));
}

void SimFileSystem::answerReceived(const VexoPb_FileTransferFtpResponse& response) {
    const auto stop = [this](int32_t taskId) {
        outgoing_.erase(taskId);
        std::lock_guard lock(mutex_);
        activeDownloads_.erase(taskId);
    };
    switch (response.which_case()) {
    case VexoPb_FileTransferFtpResponse::kFileConfirm: {
        const auto& confirm = response.file_confirm();
        const auto found = outgoing_.find(confirm.id().task_id());
        if (found == outgoing_.end() || found->second->stage != Outgoing::Stage::asking ||
            confirm.id().file_index() != int32_t(found->second->current + 1))
            return;
        auto& task = *found->second;
        if (confirm.err() != vexo_pb::FT_SUCCEEDED) {
            stop(task.taskId);
            return;
        }
        if (confirm.skip()) {
            ++task.current;
            askNextFile(task);
            return;
        }
        const auto& file = task.files[task.current];
        FileTransferFileHandle source(::open(file.host.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!source.valid() || confirm.resume_point() > file.size) {
            Request complete;
            *complete.mutable_complete()->mutable_id() = taskFile(task.taskId, -1);
            complete.mutable_complete()->set_error(source.valid() ? vexo_pb::FT_PROTOCOL_ERROR : vexo_pb::FT_IO_ERROR);
            push(task.peer, std::move(complete));
            stop(task.taskId);
            return;
        }
        task.source = std::move(source);
        task.offset = confirm.resume_point();
        task.nextBlockId = 0;
        task.blocksSent = 0;
        task.blocksConfirmed = 0;
        task.lastSent = false;
        task.speedy = levels_().speedyUploads();
        task.stage = Outgoing::Stage::sending;
        pushBlock(task.taskId);
        return;
    }
    case VexoPb_FileTransferFtpResponse::kBlockConfirm: {
        const auto& confirm = response.block_confirm();
        const auto found = outgoing_.find(confirm.id().task_id());
        if (found == outgoing_.end() || found->second->stage != Outgoing::Stage::sending)
            return;
        auto& task = *found->second;
        if (confirm.err() != vexo_pb::FT_SUCCEEDED) {
            stop(task.taskId);
            return;
        }
        ++task.blocksConfirmed;
        // The file's complete waits for every confirm: it travels on another channel than the blocks.
        if (task.lastSent && task.blocksConfirmed >= task.blocksSent)
            finishFile(task);
        else if (!task.speedy)
            pushBlock(task.taskId);
        return;
    }
    case VexoPb_FileTransferFtpResponse::kResult: {
        const auto& answer = response.result();
        const auto found = outgoing_.find(answer.id().task_id());
        if (found == outgoing_.end())
            return;
        auto& task = *found->second;
        if (task.stage == Outgoing::Stage::finishing && answer.id().file_index() == -1) {
            stop(task.taskId);
        } else if (task.stage == Outgoing::Stage::completing && answer.id().file_index() == int32_t(task.current + 1)) {
            ++task.current;
            askNextFile(task);
        }
        return;
    }
    default:
        return;
    }
}

void SimFileSystem::pushBlock(int32_t taskId) {
    const auto found = outgoing_.find(taskId);
    if (found == outgoing_.end() || found->second->stage != Outgoing::Stage::sending || found->second->lastSent)
        return;
    auto& task = *found->second;
    {
        std::lock_guard lock(mutex_);
        if (pausePoint_ && task.pushedBytes >= *pausePoint_) {
            task.stage = Outgoing::Stage::held;
            return;
        }
    }
    const auto& file = task.files[task.current];
    const uint64_t length = std::min<uint64_t>(kBlockSize, file.size - std::min(task.offset, file.size));
    std::string data(length, '\0');
    std::size_t read = 0;
    while (read < length) {
        const auto n = ::pread(task.source.get(), data.data() + read, length - read, off_t(task.offset + read));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        read += std::size_t(n);
    }
    if (read < length) {
        // The file shrank under the transfer: the program must not take a short file as whole.
        Request complete;
        *complete.mutable_complete()->mutable_id() = taskFile(task.taskId, int32_t(task.current + 1));
        complete.mutable_complete()->set_error(vexo_pb::FT_IO_ERROR);
        push(task.peer, std::move(complete));
        outgoing_.erase(found);
        std::lock_guard lock(mutex_);
        activeDownloads_.erase(taskId);
        return;
    }
    Request request;
    auto* block = request.mutable_file_block();
    *block->mutable_id() = taskFile(task.taskId, int32_t(task.current + 1));
    block->set_block_id(task.nextBlockId);
    block->set_data(std::move(data));

    const int32_t taken = push(task.peer, std::move(request), task.speedy ? QuarnChannelFile : QuarnChannelText);
    if (taken == QuarnSendControlDataFailed) {
        // The channel's queue is full: the same block again a little later.
        after_(kRefusedRetryInterval, [this, taskId] { pushBlock(taskId); });
        return;
    }
    if (taken != QuarnSuccess) {
        // The peer is gone.
        outgoing_.erase(taskId);
        std::lock_guard lock(mutex_);
        activeDownloads_.erase(taskId);
        return;
    }
    ++task.nextBlockId;
    ++task.blocksSent;
    task.offset += length;
    task.pushedBytes += length;
    task.lastSent = task.offset >= file.size;
    if (task.speedy && !task.lastSent)
        after_(kSpeedyInterval, [this, taskId] { pushBlock(taskId); });
}

void SimFileSystem::finishFile(Outgoing& task) {
    task.source.reset();
    task.stage = Outgoing::Stage::completing;
    std::optional<vexo_pb::FileTransferError> error;
    {
        std::lock_guard lock(mutex_);
        error = downloadCompleteError_;
    }
    Request request;
    auto* complete = request.mutable_complete();
    *complete->mutable_id() = taskFile(task.taskId, int32_t(task.current + 1));
    complete->set_error(error.value_or(vexo_pb::FT_SUCCEEDED));
    push(task.peer, std::move(request));
}
