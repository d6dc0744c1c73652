#include "DevService/SimDevice/SimFileSystem+Tasks.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Proto/CompressedList.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

VexoPb_FileTransferFtpResponse receiveResponse(const VexoPb_FileTransferReceiveRequest& request,
                                               vexo_pb::FileTransferError error) {
    VexoPb_FileTransferFtpResponse response;
    auto* answer = response.mutable_receive_response();
    *answer->mutable_id() = request.id();
    answer->set_err(error);
    return response;
}

VexoPb_FileTransferFtpResponse confirm(const VexoPb_FileTransferAsk& ask, vexo_pb::FileTransferError error,
                                       uint64_t resumePoint = 0) {
    VexoPb_FileTransferFtpResponse response;
    auto* answer = response.mutable_file_confirm();
    *answer->mutable_id() = ask.id();
    answer->set_err(error);
    answer->set_resume_point(resumePoint);
    return response;
}

VexoPb_FileTransferFtpResponse blockConfirm(const VexoPb_FileTransferBlock& block, vexo_pb::FileTransferError error) {
    VexoPb_FileTransferFtpResponse response;
    auto* answer = response.mutable_block_confirm();
    *answer->mutable_id() = block.id();
    answer->set_block_id(block.block_id());
    answer->set_err(error);
    answer->set_block_len(error == vexo_pb::FT_SUCCEEDED ? int32_t(block.data().size()) : 0);
    return response;
}

VexoPb_FileTransferFtpResponse result(const vexo_pb::TaskId& id, vexo_pb::FileTransferError error) {
    VexoPb_FileTransferFtpResponse response;
    auto* answer = response.mutable_result();
    *answer->mutable_id() = id;
    answer->set_file_error(error);
    return response;
}

} // namespace

VexoPb_FileTransferFtpResponse SimFileSystem::receiveRequest(uint32_t peer,
                                                             const VexoPb_FileTransferReceiveRequest& request) {
    if (auto failure = failureFor(Request::kReceiveRequest))
        return receiveResponse(request, *failure);
    const auto target = hostPath(request.path());
    std::error_code error;
    if (!target || !fs::is_directory(fs::symlink_status(*target, error)))
        return receiveResponse(request, vexo_pb::FT_FILE_NOT_FOUND);

    auto task = std::make_unique<Incoming>();
    task->peer = peer;
    task->uniqueId = request.task_unique_id();
    task->target = *target;
    task->strategy = request.file_op_strategy();
    if (!request.list_data().empty()) {
        VexoPb_FileList list;
        if (!CompressedList::read(request.list_data(), list))
            return receiveResponse(request, vexo_pb::FT_PROTOCOL_ERROR);
        task->files.assign(list.files().begin(), list.files().end());
    } else {
        task->files.assign(request.files().begin(), request.files().end());
    }
    for (const auto& file : task->files) {
        auto relative = FileTransferFileUntil::confinedPath(file.rel_path());
        if (!relative)
            return receiveResponse(request, vexo_pb::FT_PROTOCOL_ERROR);
        task->relPaths.push_back(std::move(*relative));
    }
    task->folderName = request.folder_name();
    if (!task->folderName.empty()) {
        if (!FileTransferFileUntil::confinedPath(task->folderName) ||
            task->folderName.find_first_of("\\/") != std::string::npos)
            return receiveResponse(request, vexo_pb::FT_PROTOCOL_ERROR);
        if (task->strategy == vexo_pb::FOS_DUPLICATE)
            task->folderName = FileTransferFileUntil::uniqueFileName(*target, task->folderName);
        task->topName = task->folderName;
    } else if (task->relPaths.size() == 1) {
        task->topName = task->relPaths.front().string();
    }

    auto response = receiveResponse(request, vexo_pb::FT_SUCCEEDED);
    for (const auto& file : task->files)
        *response.mutable_receive_response()->add_files() = file;
    incoming_[request.id().task_id()] = std::move(task);
    return response;
}

VexoPb_FileTransferFtpResponse SimFileSystem::uploadAsk(const VexoPb_FileTransferAsk& ask) {
    const auto found = incoming_.find(ask.id().task_id());
    if (found == incoming_.end())
        return confirm(ask, vexo_pb::FT_PROTOCOL_ERROR);
    auto& task = *found->second;
    const int32_t index = ask.id().file_index();
    if (index < 1 || std::size_t(index) > task.files.size())
        return confirm(ask, vexo_pb::FT_PROTOCOL_ERROR);
    if (auto failure = failureFor(Request::kFileAsk))
        return confirm(ask, *failure);
    if (ask.file_size() >= FileTransferFileUntil::freeSpace(driveFolder()).value_or(0))
        return confirm(ask, vexo_pb::FT_OUT_OF_DISK_SPACE);

    const auto folder = uploadTempFolder(task.uniqueId);
    std::error_code error;
    fs::create_directories(folder, error);
    const auto tempPath = folder / uploadTempName(task.files[std::size_t(index - 1)].rel_path());
    FileTransferFileHandle temp(::open(tempPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    struct stat info {};
    if (!temp.valid() || ::fstat(temp.get(), &info) != 0)
        return confirm(ask, vexo_pb::FT_IO_ERROR);
    // What an earlier run of this task left is where the file continues.
    uint64_t resumePoint = uint64_t(info.st_size);
    if (resumePoint > ask.file_size()) {
        if (::ftruncate(temp.get(), 0) != 0)
            return confirm(ask, vexo_pb::FT_IO_ERROR);
        resumePoint = 0;
    }
    task.current = index;
    task.temp = std::move(temp);
    task.offset = resumePoint;
    task.nextBlock = 0;
    return confirm(ask, vexo_pb::FT_SUCCEEDED, resumePoint);
}

std::optional<VexoPb_FileTransferFtpResponse> SimFileSystem::uploadBlock(const VexoPb_FileTransferBlock& block) {
    const auto found = incoming_.find(block.id().task_id());
    if (found == incoming_.end() || found->second->current != block.id().file_index() || !found->second->temp.valid() ||
        block.data().size() > kMaxBlockBytes)
        return blockConfirm(block, vexo_pb::FT_PROTOCOL_ERROR);
    auto& task = *found->second;
    if (auto failure = failureFor(Request::kFileBlock))
        return blockConfirm(block, *failure);
    {
        std::lock_guard lock(mutex_);
        if (pausePoint_ && task.receivedBytes >= *pausePoint_)
            return std::nullopt;
    }
    // A block after one that was held back would land in its place: it is held back too.
    if (block.block_id() != task.nextBlock)
        return std::nullopt;
    const auto& data = block.data();
    std::size_t written = 0;
    while (written < data.size()) {
        const auto n =
            ::pwrite(task.temp.get(), data.data() + written, data.size() - written, off_t(task.offset + written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return blockConfirm(block, errno == ENOSPC ? vexo_pb::FT_OUT_OF_DISK_SPACE : vexo_pb::FT_IO_ERROR);
        }
        written += std::size_t(n);
    }
    task.offset += data.size();
    task.receivedBytes += data.size();
    ++task.nextBlock;
    return blockConfirm(block, vexo_pb::FT_SUCCEEDED);
}

VexoPb_FileTransferFtpResponse SimFileSystem::uploadComplete(const VexoPb_FileTransferComplete& complete) {
    const auto found = incoming_.find(complete.id().task_id());
    // Index 0 is no file: it is what `current` holds before an ask and after a file completes.
    if (found == incoming_.end() || found->second->current < 1 ||
        found->second->current != complete.id().file_index())
        return result(complete.id(), vexo_pb::FT_PROTOCOL_ERROR);
    auto& task = *found->second;
    if (auto failure = failureFor(Request::kComplete))
        return result(complete.id(), *failure);
    const std::size_t position = std::size_t(task.current - 1);
    const auto tempPath = uploadTempFolder(task.uniqueId) / uploadTempName(task.files[position].rel_path());
    task.temp.reset();
    task.current = 0;
    if (complete.error() != vexo_pb::FT_SUCCEEDED)
        return result(complete.id(), complete.error());

    std::error_code error;
    // A file that did not arrive whole is never put in place.
    if (fs::file_size(tempPath, error) != task.files[position].size() || error)
        return result(complete.id(), vexo_pb::FT_IO_ERROR);
    const auto relative = task.relPaths[position];
    const auto folder =
        (task.folderName.empty() ? task.target : task.target / task.folderName) / relative.parent_path();
    fs::create_directories(folder, error);
    std::string name = relative.filename().string();
    if (task.strategy == vexo_pb::FOS_DUPLICATE)
        name = FileTransferFileUntil::uniqueFileName(folder, name);
    if (fs::is_directory(fs::symlink_status(folder / name, error)))
        return result(complete.id(), vexo_pb::FT_IO_ERROR);
    fs::rename(tempPath, folder / name, error);
    return result(complete.id(), error ? vexo_pb::FT_IO_ERROR : vexo_pb::FT_SUCCEEDED);
}

VexoPb_FileTransferFtpResponse SimFileSystem::taskComplete(const VexoPb_FileTransferComplete& complete) {
    const int32_t taskId = complete.id().task_id();
    if (const auto found = incoming_.find(taskId); found != incoming_.end()) {
        // A paused upload keeps its temporary files: they are where the next run continues.
        if (complete.error() != vexo_pb::FT_PAUSED) {
            std::error_code error;
            fs::remove_all(uploadTempFolder(found->second->uniqueId), error);
        }
        incoming_.erase(found);
    }
    if (outgoing_.erase(taskId) > 0) {
        std::lock_guard lock(mutex_);
        activeDownloads_.erase(taskId);
    }
    const auto error = complete.error() == vexo_pb::FT_UNSPECIFIED ? vexo_pb::FT_SUCCEEDED : complete.error();
    return result(complete.id(), failureFor(Request::kComplete).value_or(error));
}
