/*
 * Runs a stop-and-wait transfer over one buffer: main loads the key, count and data from the task,
 * requestSingleDataBlock sends the slice at currentIndex_, and an accepted confirm moves that
 * index on. A send yields two signals, the channel's code and the RPC promise, and both callbacks
 * share one Attempt so that a refusal silences the promise. A refusal leads to a delayed resend of
 * the same block; an answer leads to the next block, the final success or a failure. The callbacks
 * hold the operation weakly and do nothing once it is gone.
 */
#include "Common/Clipboard/Operation/ClipboardUploadCopyOperation.h"

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Log/Log.h"
#include "Common/Tools/ProtobufFileApi/PbApiError.h"
#include "Platform/Clock.h"

#include <algorithm>

namespace {

constexpr char kSingleData[] = "singleData";
constexpr char kMultipleData[] = "multipleData";

} // namespace

// One send of the current block; a refused send is not an answer, whatever its promise says afterwards.
struct ClipboardUploadCopyOperation::Attempt {
    // The block this send carried; a callback whose index no longer equals currentIndex_ belongs
    // to a block already confirmed and is ignored.
    int64_t index = 0;
    bool refused = false;
};

std::optional<std::string_view> ClipboardUploadCopyOperation::getCurrentData(int64_t index) const {
    if (index < 0 || index >= blockCount_ || !blockData_ || blockData_->empty())
        return std::nullopt;
    // With 300000 bytes, index 2 starts at 262144 and ends at min(393216, 300000), so the last
    // block holds 37856 bytes.
    const auto start = size_t(index) * ClipboardProtocol::kBlockSize;
    // A block count too high for the data ends here as nullopt, which the caller reports as
    // kNoDataCode; substr would throw for a start beyond the end.
    if (start >= blockData_->size())
        return std::nullopt;
    const size_t end = std::min(start + ClipboardProtocol::kBlockSize, blockData_->size());
    Log::verbose("粘贴板-发起DataBlock-读取data范围:" + std::to_string(start) + "-" + std::to_string(end) +
                 "-总长度:" + std::to_string(blockData_->size()));
    // The view points into blockData_ and is valid only while that buffer is held.
    return std::string_view(*blockData_).substr(start, end - start);
}

void ClipboardUploadCopyOperation::main() {
    blockKey_ = taskData()->dataAskBlockKey.value_or("");
    blockCount_ = taskData()->macDataCount;
    blockData_ = taskData()->macData;
    // Nothing to send is a failure, not an operation that never ends.
    if (blockCount_ <= 0 || !blockData_ || blockData_->empty()) {
        sendErrorCallBack(Error(kSingleData, kNoDataCode));
        return;
    }
    // Set once per block and left alone by resends, so all offers of a block share one
    // kResendLimit window.
    blockStarted_ = Clock::current().now();
    requestSingleDataBlock();
}

void ClipboardUploadCopyOperation::requestSingleDataBlock() {
    // A delayed resend can fire after the operation has already reported.
    if (hasReported())
        return;
    auto delegate = managerDelegate();
    if (!delegate) {
        sendErrorCallBack(Error(kSingleData, kNoDelegateCode));
        return;
    }
    const auto bytes = getCurrentData(currentIndex_);
    if (!bytes) {
        Log::verbose("粘贴板-发起DataBlock-报错-无效的data");
        sendErrorCallBack(Error(kSingleData, kNoDataCode));
        return;
    }
    // Ids on the wire count from 1, so index 0 travels as block 1.
    const auto blockId = int32_t(currentIndex_ + 1);
    Log::verbose("粘贴板-发起DataBlock-block数据-blockKey:" + blockKey_ + "-blockID:" + std::to_string(blockId) +
                 "-blockDataCounut:" + std::to_string(bytes->size()));
    VexoPb_RpcRequest request;
    auto* block = request.mutable_clip_request()->mutable_data_block();
    block->set_block_key(blockKey_);
    block->set_block_id(blockId);
    block->set_data(bytes->data(), bytes->size());

    // Each send gets its own Attempt: a refusal of the first offer must not silence the answer to
    // the second.
    auto attempt = std::make_shared<Attempt>();
    attempt->index = currentIndex_;
    std::weak_ptr<Operation> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<ClipboardUploadCopyOperation>(weak.lock()); };
    auto sent = delegate->sendClipboardRpc(request, SentProtoBufMessageChannel::text, [self, attempt](int code) {
        // Marked at once, on the sending thread: the promise of a refused send must not count as an answer.
        if (code != 0)
            attempt->refused = true;
        DispatchQueue::main().async([self, attempt, code] {
            if (auto operation = self())
                operation->channelResult(attempt, code);
        });
    });
    sent.observe([self, attempt](const Promise<VexoPb_RpcResponse>::Result& result) {
        auto operation = self();
        if (!operation || attempt->refused || operation->hasReported() || attempt->index != operation->currentIndex_)
            return;
        if (result.index() == 1) {
            const Error& error = std::get<1>(result);
            Log::verbose("粘贴板-发起DataBlock-报错-请求报错-" + error.description());
            operation->sendErrorCallBack(Error(kSingleData, error.code()));
            return;
        }
        operation->answer(attempt, std::get<0>(result));
    });
}

void ClipboardUploadCopyOperation::channelResult(const std::shared_ptr<Attempt>& attempt, int code) {
    if (hasReported() || attempt->index != currentIndex_)
        return;
    if (code == 0) {
        Log::verbose("粘贴板-发起DataBlock-通道可行-释放");
        return;
    }
    Log::verbose("粘贴板-发起DataBlock-通道不行-释放");
    // A refusal 29.99 s after the first offer still schedules another try; at 30 s or later the
    // block fails as a request timeout.
    if (Clock::current().now() - blockStarted_ >= kResendLimit) {
        sendErrorCallBack(Error(kSingleData, PbApiError::requestTimeout({}).errorCode()));
        return;
    }
    std::weak_ptr<Operation> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kResendDelay, [weak] {
        if (auto operation = std::static_pointer_cast<ClipboardUploadCopyOperation>(weak.lock()))
            operation->requestSingleDataBlock();
    });
}

void ClipboardUploadCopyOperation::answer(const std::shared_ptr<Attempt>&, const VexoPb_RpcResponse& response) {
    if (!response.has_clip_response() || !response.clip_response().has_data_block_confirm()) {
        Log::verbose("粘贴板-发起DataBlock-报错-返回类型报错");
        sendErrorCallBack(Error(kSingleData, 100001));
        return;
    }
    if (!ClipboardProtocol::succeeded(response.clip_response().data_block_confirm().err())) {
        Log::verbose("粘贴板-发起DataBlock-报错-返回结果报错");
        sendErrorCallBack(Error(kSingleData, 100002));
        return;
    }
    Log::verbose("粘贴板-发起DataBlock-成功了");
    // From here currentIndex_ is also the number of confirmed blocks: with a count of 3, the third
    // confirm makes it 3 and ends the transfer.
    ++currentIndex_;
    Log::verbose("粘贴板-发起多个DataBlock-个数对比-当前总数:" + std::to_string(currentIndex_) +
                 "-要求数量:" + std::to_string(blockCount_));
    if (currentIndex_ == blockCount_) {
        sendSuccessCallBack();
        return;
    }
    blockStarted_ = Clock::current().now();
    requestSingleDataBlock();
}

void ClipboardUploadCopyOperation::sendErrorCallBack(const Error& singleDataError) {
    // The block's error code and description are kept; only the domain changes to that of the
    // whole transfer.
    const Error error(kMultipleData, singleDataError.code(), singleDataError.description());
    if (!hasReported()) {
        Log::verbose("粘贴板-发起多个DataBlock-报错了-" + describe(error));
        Log::verbose("粘贴板-发起DataBlock-报错-往上透传-" + describe(error));
    }
    Log::verbose("粘贴板-11-任务上传失败回调-" + describe(error));
    ClipboardOperationTaskResult result;
    result.result = ClipboardOperationResult::failed;
    result.error = error;
    report(std::move(result));
}

void ClipboardUploadCopyOperation::sendSuccessCallBack() {
    Log::verbose("粘贴板-11-任务上传成功回调-当前index:" + std::to_string(currentIndex_) + "-要求count:" +
                 std::to_string(blockCount_) + "-返回数据长度:" + std::to_string(blockData_ ? blockData_->size() : 0));
    ClipboardOperationTaskResult result;
    result.result = ClipboardOperationResult::success;
    report(std::move(result));
}
