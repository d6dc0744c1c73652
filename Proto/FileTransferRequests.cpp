#include "Proto/FileTransferRequests.h"

#include "Platform/Clock.h"
#include "Proto/CompressedList.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

void setId(VexoPb_TaskId* id, int32_t task, int32_t fileIndex) {
    id->set_task_id(task);
    id->set_file_index(fileIndex);
}

std::string compressedFileList(const std::vector<VexoPb_FileInfo>& files) {
    VexoPb_FileList list;
    list.mutable_files()->Reserve(static_cast<int>(files.size()));
    for (const auto& file : files) {
        *list.add_files() = file;
    }
    return CompressedList::compress(list);
}

} // namespace

int32_t FileTransferRequests::transferTaskNumber(int64_t nowMilliseconds, uint32_t random) {
    int64_t slot = nowMilliseconds % 500000;
    if (slot < 0) {
        slot += 500000;
    }
    return static_cast<int32_t>(slot * 4000 + random % 4000);
}

int32_t FileTransferRequests::newTransferTaskNumber() {
    thread_local std::mt19937 generator{std::random_device{}()};
    const double milliseconds = std::floor(Clock::current().wallTime() * 1000);
    return transferTaskNumber(static_cast<int64_t>(milliseconds),
                              std::uniform_int_distribution<uint32_t>(0, 3999)(generator));
}

vexo_pb::FileOperationStrategy FileTransferRequests::strategy(ConflictChoice choice) {
    switch (choice) {
    case ConflictChoice::override:
        return vexo_pb::FOS_OVERRIDE;
    case ConflictChoice::keepBoth:
        return vexo_pb::FOS_DUPLICATE;
    case ConflictChoice::resume:
        return vexo_pb::FOS_RESUME;
    case ConflictChoice::none:
    case ConflictChoice::skip:
        break;
    }
    return vexo_pb::FOS_UNSPECIFIED;
}

std::pair<uint64_t, std::size_t> FileTransferRequests::UploadBlocks::range(int64_t blockId) const {
    if (blockId < 0 || blockId >= count) {
        return {fileSize, 0};
    }
    const uint64_t offset = resumePoint + static_cast<uint64_t>(blockId) * kBlockSize;
    return {offset, static_cast<std::size_t>(std::min<uint64_t>(kBlockSize, fileSize - offset))};
}

std::optional<FileTransferRequests::UploadBlocks> FileTransferRequests::uploadBlocks(uint64_t fileSize,
                                                                                     uint64_t resumePoint) {
    if (resumePoint > fileSize) {
        return std::nullopt;
    }
    const uint64_t rest = fileSize - resumePoint;
    const uint64_t blocks = rest / kBlockSize + (rest % kBlockSize != 0 ? 1 : 0);
    return UploadBlocks{fileSize, resumePoint, static_cast<int64_t>(std::max<uint64_t>(1, blocks))};
}

VexoPb_FileTransferFtpRequest FileTransferRequests::readDir(int32_t requestNumber, const std::string& path) {
    VexoPb_FileTransferFtpRequest request;
    setId(request.mutable_read_dir()->mutable_id(), requestNumber, 0);
    request.mutable_read_dir()->set_path(path);
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::removeDir(int32_t requestNumber, const std::string& path) {
    VexoPb_FileTransferFtpRequest request;
    setId(request.mutable_remove_dir()->mutable_id(), requestNumber, 0);
    request.mutable_remove_dir()->set_path(path);
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::rename(const std::string& path, const std::string& newName) {
    VexoPb_FileTransferFtpRequest request;
    request.mutable_rename()->set_path(path);
    request.mutable_rename()->set_new_name(newName);
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::dirCreate(const std::string& path) {
    VexoPb_FileTransferFtpRequest request;
    request.mutable_dir_create()->set_path(path);
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::removeFile(const std::string& path) {
    VexoPb_FileTransferFtpRequest request;
    request.mutable_remove_file()->set_path(path);
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::fileExist(const std::string& path,
                                                              const std::vector<std::string>& names) {
    VexoPb_FileTransferFtpRequest request;
    request.mutable_file_exist()->set_path(path);
    for (const auto& name : names) {
        request.mutable_file_exist()->add_names(name);
    }
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::receiveRequest(int32_t task, const std::string& targetPath,
                                                                   const std::vector<VexoPb_FileInfo>& files,
                                                                   ConflictChoice choice, const std::string& folderName,
                                                                   const std::string& taskUniqueId,
                                                                   const FeatureLevels& peer) {
    VexoPb_FileTransferFtpRequest request;
    auto* receive = request.mutable_receive_request();
    setId(receive->mutable_id(), task, kWholeTask);
    receive->set_path(targetPath);
    if (peer.compressedLists()) {
        receive->set_list_data(compressedFileList(files));
    } else {
        for (const auto& file : files) {
            *receive->add_files() = file;
        }
    }
    receive->set_file_op_strategy(strategy(choice));
    receive->set_folder_name(folderName);
    receive->set_task_unique_id(taskUniqueId);
    return request;
}

VexoPb_FileTransferFtpRequest
FileTransferRequests::sendRequest(int32_t task, const std::string& path,
                                  const std::optional<std::vector<VexoPb_FileInfo>>& ownList) {
    VexoPb_FileTransferFtpRequest request;
    auto* send = request.mutable_send_request();
    setId(send->mutable_id(), task, 1);
    send->set_path(path);
    if (ownList) {
        send->set_list_data(compressedFileList(*ownList));
    }
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::ask(int32_t task, int32_t fileIndex, uint64_t lastModified,
                                                        uint64_t fileSize) {
    VexoPb_FileTransferFtpRequest request;
    setId(request.mutable_file_ask()->mutable_id(), task, fileIndex);
    request.mutable_file_ask()->set_last_modified(lastModified);
    request.mutable_file_ask()->set_file_size(fileSize);
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::block(int32_t task, int32_t fileIndex, int32_t blockId,
                                                          std::string data) {
    VexoPb_FileTransferFtpRequest request;
    auto* block = request.mutable_file_block();
    setId(block->mutable_id(), task, fileIndex);
    block->set_block_id(blockId);
    block->set_data(std::move(data));
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::complete(int32_t task, int32_t fileIndex,
                                                             vexo_pb::FileTransferError error) {
    VexoPb_FileTransferFtpRequest request;
    setId(request.mutable_complete()->mutable_id(), task, fileIndex);
    request.mutable_complete()->set_error(error);
    return request;
}

VexoPb_FileTransferFtpRequest FileTransferRequests::clearSendTemp(const std::string& taskUniqueId) {
    VexoPb_FileTransferFtpRequest request;
    request.mutable_clear_send_temp()->set_task_unique_id(taskUniqueId);
    return request;
}

VexoPb_RpcRequest FileTransferRequests::rpc(VexoPb_FileTransferFtpRequest request) {
    VexoPb_RpcRequest rpc;
    *rpc.mutable_file_transfer_ftp_request() = std::move(request);
    return rpc;
}
