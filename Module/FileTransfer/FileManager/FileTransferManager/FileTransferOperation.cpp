#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferOperation.h"

#include "Common/Log/Log.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Proto/FileTransferRequests.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

namespace {

std::mutex& idMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<int32_t>& liveIds() {
    static std::set<int32_t> ids;
    return ids;
}

std::string itemName(const std::string& url) {
    const auto slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

} // namespace

int32_t FileTransferOperation::drawTaskId() {
    std::lock_guard lock(idMutex());
    for (;;) {
        const int32_t id = FileTransferRequests::newTransferTaskNumber();
        if (liveIds().insert(id).second)
            return id;
    }
}

FileTransferOperation::FileTransferOperation(FileTransferGrouInfo groupInfo)
    : groupInfo_(std::move(groupInfo)), transferStartTime(Clock::current().wallTime()), transferUrl_(groupInfo_.url),
      transferIndex_(groupInfo_.transferIndex), taskId_(FileTransferRequests::newTransferTaskNumber()) {}

FileTransferOperation::~FileTransferOperation() {
    releaseTaskId();
}

void FileTransferOperation::releaseTaskId() {
    if (!holdsTaskId_)
        return;
    std::lock_guard lock(idMutex());
    liveIds().erase(taskId_);
    holdsTaskId_ = false;
}

std::shared_ptr<FileTransferTaskInfoModel> FileTransferOperation::taskInfo() {
    if (!taskInfo_) {
        taskInfo_ = std::make_shared<FileTransferTaskInfoModel>();
        taskInfo_->transferIndex = transferIndex_;
        taskInfo_->url = transferUrl_;
        taskInfo_->files = files;
        taskInfo_->totalBytes = totalBytes;
        taskInfo_->floderName = folderName;
    }
    return taskInfo_;
}

void FileTransferOperation::main() {
    Log::debug("文件传输log - start index = " + std::to_string(transferIndex_) + ", name = " + itemName(transferUrl_));
    isSetFinish_ = false;
    isStop_ = false;
    releaseTaskId();
    taskId_ = drawTaskId();
    holdsTaskId_ = true;
    startTransfer();
}

void FileTransferOperation::finish(bool) {
    if (isSetFinish_ || !isExecuting())
        return;
    isSetFinish_ = true;
    releaseTaskId();
    Operation::finish();
    Log::debug("文件传输log - finish index = " + std::to_string(transferIndex_));
}

void FileTransferOperation::canceled(bool interrupted) {
    isStop_ = !interrupted;
    if (isCancelled())
        return;
    cancel();
    Log::debug("文件传输log - canceled index = " + std::to_string(transferIndex_) +
               ", name = " + itemName(transferUrl_));
}

FileTransferResultInfo FileTransferOperation::operationInfo() const {
    FileTransferResultInfo info;
    info.transferredBytes = transferredBytes;
    info.totalBytes = totalBytes;
    info.operationType = operationType_;
    info.duration = Clock::current().wallTime() - transferStartTime;
    info.operationIsCancelled = isCancelled();
    info.operationInQueueWait = !isExecuting();
    info.targetUrl = transferUrl_;
    info.folderName = folderName;
    info.leftOut = leftOut;
    return info;
}

void FileTransferOperation::cancelTransfer(bool slow) {
    const FileTransferResultInfo info = operationInfo();
    if (auto target = liveDelegate())
        target->transferFailed(transferIndex_, Error("UserStop", slow ? kCancelledSlow : kStopped), info);
    canceled(slow);
    taskCompleteRequest(vexo_pb::FT_CANCELED);
    finish(false);
}

void FileTransferOperation::pauseTransfer(bool autoPause) {
    const FileTransferResultInfo info = operationInfo();
    if (auto target = liveDelegate())
        target->transferPaused(transferIndex_, info, autoPause);
    canceled(true);
    taskCompleteRequest(vexo_pb::FT_PAUSED);
    finish(true);
}

void FileTransferOperation::safeFinishOperation(bool result, const std::string& reason) {
    std::weak_ptr<Operation> weak = weak_from_this();
    DispatchQueue::main().async([weak, result, reason] {
        auto self = std::static_pointer_cast<FileTransferOperation>(weak.lock());
        Log::debug("文件传输log - safeFinishOperation-" + reason);
        if (!self || self->isSetFinish_)
            return;
        if (!self->isCancelled())
            self->canceled(false);
        self->finish(result);
    });
}

void FileTransferOperation::taskCompleteRequest(vexo_pb::FileTransferError type) {
    if (!isExecuting() || !liveDelegate())
        return;
    const int32_t task = taskId_;
    sendRequest(FileTransferRequests::complete(task, FileTransferRequests::kWholeTask, type))
        .observe([task, type](const Promise<VexoPb_RpcResponse>::Result& result) {
            if (result.index() == 1) {
                Log::debug("文件传输log - complete 失败 task = " + std::to_string(task) + ", " +
                           std::get<1>(result).description());
                return;
            }
            const auto& answer = std::get<0>(result);
            if (answer.has_file_transfer_ftp_response() && answer.file_transfer_ftp_response().has_result() &&
                answer.file_transfer_ftp_response().result().file_error() == type)
                Log::debug("文件传输log - complete 成功 task = " + std::to_string(task));
        });
}

Promise<VexoPb_RpcResponse> FileTransferOperation::sendRequest(VexoPb_FileTransferFtpRequest request,
                                                               std::optional<SentProtoBufMessageChannel> channel,
                                                               std::function<void(int)> channelResult) {
    auto target = liveDelegate();
    if (!target)
        return Promise<VexoPb_RpcResponse>::rejected(Error("FileTransferDelegate", kRequestFailed, "no window"));
    return target->sendFileTransferRequest(FileTransferRequests::rpc(std::move(request)), channel,
                                           std::move(channelResult));
}

void FileTransferOperation::reportFailure(const Error& error) {
    if (auto target = liveDelegate())
        target->transferFailed(transferIndex_, error, operationInfo());
}

void FileTransferOperation::updateProgress() {
    if (totalBytes == 0)
        return;
    // Bytes the task had when it started are not moved by this run, also while nothing new has come yet.
    const uint64_t base = std::min(groupInfo_.transferedBytes, transferredBytes);
    const double elapsed = Clock::current().wallTime() - transferStartTime;
    // No elapsed time gives no speed rather than an infinite one.
    float speed = elapsed > 0 ? static_cast<float>(double(transferredBytes - base) / elapsed) : 0.0f;
    if (!std::isfinite(speed))
        speed = 0;
    const uint64_t remainingBytes = totalBytes > transferredBytes ? totalBytes - transferredBytes : 0;
    const double remaining = speed > 0 ? std::max(1.0, double(remainingBytes) / speed) : 1.0;
    const float progress = static_cast<float>(double(transferredBytes) / double(totalBytes));
    if (auto target = liveDelegate())
        target->transferProgress(transferIndex_, transferredBytes, progress, speed, remaining);
}

bool FileTransferOperation::isSpeedyMode() const {
    auto target = liveDelegate();
    const auto flags = target ? target->peerFeatureList() : std::nullopt;
    return flags && flags->ff_file_transfer_ftp2() >= 2;
}
