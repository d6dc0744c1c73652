#include "Common/Clipboard/Operation/ClipboardFileReceiveCopyOperation.h"

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Clipboard/Operation/ClipboardOperationDelegate.h"
#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"
#include "Proto/ClipboardProtocol.h"

namespace {

constexpr char kSingle[] = "fileContentsRequest";
constexpr char kMultiple[] = "multipleFileContentsRequest";

} // namespace

struct ClipboardFileReceiveCopyOperation::Attempt {
    uint64_t number = 0;
    uint64_t offset = 0;
    uint32_t length = 0;
    bool refused = false;
};

uint32_t ClipboardFileReceiveCopyOperation::getRequestFileSize() const {
    const uint64_t size = taskData()->fileDetailInfo ? taskData()->fileDetailInfo->fileSize : 0;
    return ClipboardProtocol::contentsPieceLength(size, currentOffset_);
}

bool ClipboardFileReceiveCopyOperation::checkOffsetIsEnd() const {
    return !taskData()->fileDetailInfo || currentOffset_ >= taskData()->fileDetailInfo->fileSize;
}

bool ClipboardFileReceiveCopyOperation::checkIsEmptyFile() const {
    return currentOffset_ == 0 && taskData()->fileDetailInfo && taskData()->fileDetailInfo->fileSize == 0;
}

void ClipboardFileReceiveCopyOperation::main() {
    const auto& info = taskData()->fileDetailInfo;
    Log::verbose("粘贴板-开始文件下载-" + (info ? info->file : std::string()));
    sendWriteStep(ClipboardOperationWriteFileStep::start);
    if (checkIsEmptyFile()) {
        sendSuccessDataCallBack(std::make_shared<const std::string>(), 0);
        sendWriteStep(ClipboardOperationWriteFileStep::end);
        sendSuccessCallBack();
        return;
    }
    if (checkOffsetIsEnd()) {
        sendWriteStep(ClipboardOperationWriteFileStep::end);
        sendErrorCallBack(Error(kMultiple, 100001));
        return;
    }
    requestSingleFileContents();
}

void ClipboardFileReceiveCopyOperation::requestSingleFileContents() {
    if (hasReported())
        return;
    if (isCancelled()) {
        sendWriteStep(ClipboardOperationWriteFileStep::end);
        sendErrorCallBack(Error(kMultiple, kCancelledCode));
        return;
    }
    auto delegate = managerDelegate();
    if (!delegate) {
        sendWriteStep(ClipboardOperationWriteFileStep::end);
        sendErrorCallBack(Error(kMultiple, kNoDelegateCode));
        return;
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->number = ++attempts_;
    attempt->offset = currentOffset_;
    attempt->length = getRequestFileSize();
    VexoPb_RpcRequest request;
    auto* contents = request.mutable_clip_request()->mutable_file_contents_request();
    contents->set_task_id(taskData()->taskId);
    contents->set_list_index(taskData()->fileDetailInfoIndex);
    contents->set_flags(ClipboardProtocol::kContentsRequestFlags);
    contents->set_pos_offset(attempt->offset);
    contents->set_requested_len(attempt->length);

    std::weak_ptr<Operation> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<ClipboardFileReceiveCopyOperation>(weak.lock()); };
    auto sent = delegate->sendClipboardRpc(request, SentProtoBufMessageChannel::text, [self, attempt](int code) {
        // Marked on the sending thread: the promise of a refused send is no answer.
        if (code != 0)
            attempt->refused = true;
        DispatchQueue::main().async([self, attempt, code] {
            if (auto operation = self())
                operation->channelResult(attempt, code);
        });
    });
    sent.observe([self, attempt](const Promise<VexoPb_RpcResponse>::Result& result) {
        auto operation = self();
        if (!operation || attempt->refused || operation->hasReported() || attempt->number != operation->attempts_)
            return;
        if (result.index() == 1) {
            const Error& error = std::get<1>(result);
            Log::verbose("粘贴板-文件下载-请求报错-" + error.description());
            operation->sendWriteStep(ClipboardOperationWriteFileStep::end);
            operation->sendErrorCallBack(Error(kMultiple, error.code()));
            return;
        }
        operation->answer(attempt, std::get<0>(result));
    });
}

void ClipboardFileReceiveCopyOperation::channelResult(const std::shared_ptr<Attempt>& attempt, int code) {
    if (code == 0 || hasReported() || attempt->number != attempts_)
        return;
    std::weak_ptr<Operation> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kResendDelay, [weak] {
        if (auto operation = std::static_pointer_cast<ClipboardFileReceiveCopyOperation>(weak.lock()))
            operation->requestSingleFileContents();
    });
}

void ClipboardFileReceiveCopyOperation::answer(const std::shared_ptr<Attempt>& attempt,
                                               const VexoPb_RpcResponse& response) {
    std::optional<int> failure;
    if (!response.has_clip_response() || !response.clip_response().has_file_contents_response())
        failure = 100001;
    else if (!ClipboardProtocol::succeeded(response.clip_response().file_contents_response().err()))
        failure = 100002;
    else if (response.clip_response().file_contents_response().data().size() != attempt->length)
        failure = kWrongLengthCode;
    if (failure) {
        Log::verbose("粘贴板-文件下载-回复不行-" + std::to_string(*failure));
        sendWriteStep(ClipboardOperationWriteFileStep::end);
        sendErrorCallBack(Error(kMultiple, *failure));
        return;
    }
    increaseFileOffset();
    waitingForDisk_ = true;
    std::weak_ptr<Operation> weak = weak_from_this();
    const bool taken = sendSuccessDataCallBack(
        std::make_shared<const std::string>(response.clip_response().file_contents_response().data()),
        attempt->offset, [weak] {
            if (auto operation = std::static_pointer_cast<ClipboardFileReceiveCopyOperation>(weak.lock()))
                operation->pieceWritten();
        });
    if (!taken)
        pieceWritten();
    else if (isCancelled())
        endWaitingForDisk();
}

void ClipboardFileReceiveCopyOperation::pieceWritten() {
    if (!waitingForDisk_ || hasReported())
        return;
    waitingForDisk_ = false;
    if (checkOffsetIsEnd()) {
        sendWriteStep(ClipboardOperationWriteFileStep::end);
        sendSuccessCallBack();
        return;
    }
    requestSingleFileContents();
}

void ClipboardFileReceiveCopyOperation::didCancel() {
    std::weak_ptr<Operation> weak = weak_from_this();
    // A piece may wait for a disk that never answers: the file ends now, not when the write comes back.
    DispatchQueue::main().async([weak] {
        if (auto operation = std::static_pointer_cast<ClipboardFileReceiveCopyOperation>(weak.lock()))
            operation->endWaitingForDisk();
    });
}

void ClipboardFileReceiveCopyOperation::endWaitingForDisk() {
    if (!waitingForDisk_ || hasReported())
        return;
    waitingForDisk_ = false;
    sendWriteStep(ClipboardOperationWriteFileStep::end);
    sendErrorCallBack(Error(kMultiple, kCancelledCode));
}

void ClipboardFileReceiveCopyOperation::increaseFileOffset() {
    currentOffset_ += getRequestFileSize();
}

void ClipboardFileReceiveCopyOperation::sendWriteStep(ClipboardOperationWriteFileStep step) {
    ClipboardOperationTaskWriteFileResult result;
    result.taskData = taskData();
    result.result = step;
    if (auto delegate = operationDelegate())
        delegate->operationWriteFileStep(result);
}

bool ClipboardFileReceiveCopyOperation::sendSuccessDataCallBack(std::shared_ptr<const std::string> data,
                                                                uint64_t offset, std::function<void()> written) {
    ClipboardOperationTaskResult result;
    result.taskData = taskData();
    result.result = ClipboardOperationResult::successWithData;
    result.resultData = std::move(data);
    result.fileOffset = offset;
    result.pieceWritten = std::move(written);
    auto delegate = operationDelegate();
    if (delegate)
        delegate->operationDidFinish(result);
    return delegate != nullptr;
}

void ClipboardFileReceiveCopyOperation::sendSuccessCallBack() {
    Log::verbose("粘贴板-文件下载-成功回调");
    ClipboardOperationTaskResult result;
    result.result = ClipboardOperationResult::success;
    result.fileOffset = currentOffset_;
    report(std::move(result));
}

void ClipboardFileReceiveCopyOperation::sendErrorCallBack(const Error& error) {
    Log::verbose("粘贴板-文件下载-失败回调-" + error.description());
    ClipboardOperationTaskResult result;
    result.result = ClipboardOperationResult::failed;
    result.error = error;
    report(std::move(result));
}
