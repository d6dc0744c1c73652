#include "Proto/FileTransferAnswers.h"

#include "Proto/CompressedList.h"

#include <algorithm>

namespace {

using Request = VexoPb_FileTransferFtpRequest;
using Response = VexoPb_FileTransferFtpResponse;

int outcomeOf(const Response& answer) {
    switch (answer.which_case()) {
    case Response::kReceiveResponse:
        return answer.receive_response().err();
    case Response::kSendResponse:
        return answer.send_response().err();
    case Response::kFileConfirm:
        return answer.file_confirm().err();
    case Response::kBlockConfirm:
        return answer.block_confirm().err();
    case Response::kOperationResult:
        return answer.operation_result().file_error();
    case Response::kResult:
        return answer.result().file_error();
    case Response::kFileDirectory:
        return answer.file_directory().file_error();
    default:
        return vexo_pb::FT_SUCCEEDED;
    }
}

template <class T, class Repeated>
std::vector<T> fromCompressedOrPlain(const std::string& compressed, const Repeated& plain, bool useCompressed) {
    if (!useCompressed) {
        return {plain.begin(), plain.end()};
    }
    if constexpr (std::is_same_v<T, VexoPb_FileEntry>) {
        VexoPb_DirectoryData data;
        if (!CompressedList::read(compressed, data)) {
            return {};
        }
        return {data.entries().begin(), data.entries().end()};
    } else {
        VexoPb_FileList list;
        if (!CompressedList::read(compressed, list)) {
            return {};
        }
        return {list.files().begin(), list.files().end()};
    }
}

} // namespace

Response::WhichCase FileTransferAnswers::answerCase(Request::WhichCase request) {
    switch (request) {
    case Request::kReceiveRequest:
        return Response::kReceiveResponse;
    case Request::kSendRequest:
        return Response::kSendResponse;
    case Request::kFileAsk:
        return Response::kFileConfirm;
    case Request::kFileBlock:
        return Response::kBlockConfirm;
    case Request::kRename:
    case Request::kDirCreate:
    case Request::kRemoveFile:
    case Request::kClearSendTemp:
        return Response::kOperationResult;
    case Request::kRemoveDir:
    case Request::kComplete:
        return Response::kResult;
    case Request::kReadDir:
        return Response::kFileDirectory;
    case Request::kFileExist:
        return Response::kFileExistResponse;
    default:
        return Response::WHICH_NOT_SET;
    }
}

FileTransferAnswers::Judgement FileTransferAnswers::judge(const VexoPb_RpcResponse& response,
                                                          Request::WhichCase request) {
    if (response.which_case() != VexoPb_RpcResponse::kFileTransferFtpResponse) {
        return {};
    }
    const Response& answer = response.file_transfer_ftp_response();
    const Response::WhichCase expected = answerCase(request);
    if (expected == Response::WHICH_NOT_SET || answer.which_case() != expected) {
        return {};
    }
    const int outcome = outcomeOf(answer);
    if (outcome != vexo_pb::FT_SUCCEEDED) {
        return {Judgement::Outcome::failed, outcome};
    }
    return {Judgement::Outcome::succeeded, 0};
}

std::vector<VexoPb_FileEntry> FileTransferAnswers::listingEntries(const VexoPb_FileDirectory& listing,
                                                                  const FeatureLevels& peer) {
    return fromCompressedOrPlain<VexoPb_FileEntry>(listing.dir_data(), listing.entries(), peer.compressedLists());
}

std::vector<VexoPb_FileInfo> FileTransferAnswers::sendResponseFiles(const VexoPb_FileTransferSendResponse& answer,
                                                                    const FeatureLevels& peer) {
    return fromCompressedOrPlain<VexoPb_FileInfo>(answer.list_data(), answer.files(), peer.compressedLists());
}

std::vector<std::string> FileTransferAnswers::conflictingNames(const VexoPb_FileExistResponse& answer) {
    std::vector<std::string> names;
    for (const auto& result : answer.results()) {
        if (result.has_same()) {
            names.push_back(result.name());
        }
    }
    return names;
}

const Request* FileTransferAnswers::pushedRequest(const VexoPb_Message& envelope) {
    if (envelope.which_case() != VexoPb_Message::kRpcRequest ||
        envelope.rpc_request().which_case() != VexoPb_RpcRequest::kFileTransferFtpRequest) {
        return nullptr;
    }
    const Request& request = envelope.rpc_request().file_transfer_ftp_request();
    return request.which_case() == Request::WHICH_NOT_SET ? nullptr : &request;
}

bool FileTransferAnswers::belongsToDownload(const Request& request, std::optional<int32_t> downloadTask) {
    if (!downloadTask) {
        return false;
    }
    const VexoPb_TaskId* id = nullptr;
    switch (request.which_case()) {
    case Request::kFileAsk:
        id = &request.file_ask().id();
        break;
    case Request::kFileBlock:
        id = &request.file_block().id();
        break;
    case Request::kComplete:
        id = &request.complete().id();
        break;
    case Request::kDirSizeRead:
        id = &request.dir_size_read().id();
        break;
    default:
        return false;
    }
    // An absent id reads as its defaults: task 0.
    return id->task_id() == *downloadTask;
}

std::optional<std::string> FileTransferAnswers::checkDownloadAsk(const VexoPb_FileTransferAsk& ask,
                                                                 std::size_t fileCount, uint64_t freeSpace,
                                                                 uint64_t alreadyHeld) {
    const int32_t index = ask.has_id() ? ask.id().file_index() : 0;
    // Positions count from 1; -1 stands for the whole task, and any other index below 1 asks for the first file.
    if (index == -1 || fileCount == 0 || (index > 0 && static_cast<std::size_t>(index) > fileCount)) {
        return std::string(kAskIndexNotFound);
    }
    // A file already whole on disk needs no room at all.
    const uint64_t toCome = ask.file_size() - std::min(alreadyHeld, ask.file_size());
    if (toCome != 0 && toCome >= freeSpace) {
        return std::string(kDiskSpaceNotAvailable);
    }
    return std::nullopt;
}

const char* FileTransferAnswers::failureTextKey(int32_t error) {
    switch (error) {
    case vexo_pb::FT_OUT_OF_DISK_SPACE:
        return "FileTrans.transFail.fullDisk";
    case vexo_pb::FT_FILE_NOT_RESUMABLE:
        return "FileTrans.transFail.prepareFailed";
    default:
        return nullptr;
    }
}

bool FileTransferAnswers::opensAsFolder(int entryType) {
    return entryType == vexo_pb::FT_Dir || entryType == vexo_pb::FT_DirDrive;
}
