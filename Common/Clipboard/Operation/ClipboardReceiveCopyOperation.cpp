#include "Common/Clipboard/Operation/ClipboardReceiveCopyOperation.h"

#include "Common/Clipboard/Manager/ClipboardDelegate.h"
#include "Common/Log/Log.h"

namespace {

constexpr char kDataAsk[] = "dataAsk";
constexpr char kReceiveDataBlock[] = "receiveDataBlock";

} // namespace

void ClipboardReceiveCopyOperation::main() {
    if (version() == ClipboardSupportFlag::SupportFile)
        blockKey_ = taskData()->dataAskBlockKey;
    auto delegate = managerDelegate();
    if (!delegate) {
        sendErrorCallBack(Error(kDataAsk, kNoDelegateCode));
        return;
    }
    VexoPb_RpcRequest request;
    auto* ask = request.mutable_clip_request()->mutable_format_data_ask();
    ask->set_format_id(taskData()->windowsData ? taskData()->windowsData->id() : 0);
    ask->set_block_key(taskData()->dataAskBlockKey.value_or(""));
    Log::verbose("粘贴板-发起DataAsk-开始-任务id:" + std::to_string(taskData()->taskId) +
                 "-块的id:" + std::to_string(ask->format_id()));

    std::weak_ptr<Operation> weak = weak_from_this();
    // A refused send fails the call at once (the delegate withdraws it), so the ask always ends.
    delegate->sendClipboardRpc(request, SentProtoBufMessageChannel::text, nullptr)
        .observe([weak](const Promise<VexoPb_RpcResponse>::Result& result) {
            auto self = std::static_pointer_cast<ClipboardReceiveCopyOperation>(weak.lock());
            if (!self || self->hasReported())
                return;
            if (result.index() == 1) {
                const Error& error = std::get<1>(result);
                Log::verbose("粘贴板-发起DataAsk-报错-其他问题-" + describe(error));
                self->askFailed(Error(kDataAsk, error.code()));
                return;
            }
            const auto& response = std::get<0>(result);
            if (!response.has_clip_response() || !response.clip_response().has_format_data_confirm()) {
                Log::verbose("粘贴板-发起DataAsk-报错-返回类型不对");
                self->askFailed(Error(kDataAsk, 100001));
                return;
            }
            const auto& confirm = response.clip_response().format_data_confirm();
            if (!ClipboardProtocol::succeeded(confirm.err())) {
                Log::verbose("粘贴板-发起DataAsk-报错-不是返回成功的标志");
                self->askFailed(Error(kDataAsk, 100002));
                return;
            }
            Log::verbose("粘贴板-发起DataAsk-成功-块的key:" + confirm.block_key() +
                         "-块的总数:" + std::to_string(confirm.block_count()));
            self->handleDataAsk(confirm);
        });
}

void ClipboardReceiveCopyOperation::handleDataAsk(const VexoPb_ClipboardFormatDataConfirm& dataConfirm) {
    // Checked before a block is kept for it: a peer does not get to make us hold any amount it likes.
    if (dataConfirm.block_count() < 0 || dataConfirm.block_count() > kMaxBlockCount) {
        sendErrorCallBack(Error(kDataAsk, kTooLargeCode));
        return;
    }
    blockKey_ = dataConfirm.block_key();
    blockCount_ = dataConfirm.block_count();
    Log::verbose("粘贴板-11-保存DataAsk数据-块的key:" + *blockKey_ + "-块的总数:" + std::to_string(*blockCount_));
    if (!blocks_.empty() && blocks_.rbegin()->first > *blockCount_) {
        Log::verbose("粘贴板-11-自查是否成功-块的下标超过范围");
        sendErrorCallBack(Error(kReceiveDataBlock, 100003));
        return;
    }
    // Whatever the key: the blocks that came ahead of the confirm may already be all of them.
    if (blocks_.size() == size_t(*blockCount_)) {
        Log::verbose("粘贴板-11-保存DataAsk数据-已经成功了-当前:" + std::to_string(blocks_.size()) +
                     "-要求:" + std::to_string(*blockCount_));
        sendSuccessCallBack();
        return;
    }
    armSilenceTimer();
}

void ClipboardReceiveCopyOperation::askFailed(const Error& error) {
    Log::verbose("粘贴板-发起DataAsk-报错-往上透传-" + describe(error));
    sendErrorCallBack(error);
}

void ClipboardReceiveCopyOperation::receiveDataBlock(const VexoPb_ClipboardDataBlock& dataBlock) {
    if (!isExecuting() || hasReported()) {
        Log::verbose("粘贴板-11-自查是否成功-块已经成功了");
        return;
    }
    if (version() == ClipboardSupportFlag::SupportFile && (!blockKey_ || *blockKey_ != dataBlock.block_key())) {
        Log::verbose("粘贴板-11-自查是否成功-blockKey对不上-本身的:" + blockKey_.value_or("") +
                     "-返回的:" + dataBlock.block_key());
        return;
    }
    const int32_t id = dataBlock.block_id();
    if (id < 1 || blocks_.count(id) > 0)
        return;
    if (blockCount_ && id > *blockCount_) {
        Log::verbose("粘贴板-11-自查是否成功-块的下标超过范围");
        sendErrorCallBack(Error(kReceiveDataBlock, 100003));
        return;
    }
    // Blocks ahead of the confirm are kept, but never more than any confirm may announce.
    if (!blockCount_ && blocks_.size() >= size_t(kMaxBlockCount)) {
        sendErrorCallBack(Error(kDataAsk, kTooLargeCode));
        return;
    }
    blocks_.emplace(id, dataBlock.data());
    Log::verbose("粘贴板-11-自查是否成功-开始-块的key:" + dataBlock.block_key() + "-块的id:" + std::to_string(id) +
                 "-块的内容长度:" + std::to_string(dataBlock.data().size()));
    checkIsComplete();
    if (blockCount_)
        armSilenceTimer();
}

void ClipboardReceiveCopyOperation::checkIsComplete() {
    if (hasReported())
        return;
    // The key comes with the count: an empty one is still the confirm's, and the blocks it announced complete.
    if (version() == ClipboardSupportFlag::RichTextFormat && !blockKey_) {
        Log::verbose("粘贴板-11-自查是否成功-块数据还没回来");
        return;
    }
    if (!blockCount_) {
        Log::verbose("粘贴板-11-自查是否成功-块数据个数还没回来");
        return;
    }
    Log::verbose("粘贴板-11-自查是否成功-块的key:" + blockKey_.value_or("") +
                 "-要求的总数:" + std::to_string(*blockCount_));
    // Ids are kept only from 1 to the count, each once: as many blocks as the count means all of them.
    if (blocks_.size() == size_t(*blockCount_)) {
        Log::verbose("粘贴板-11-自查是否成功-已经成功了-当前:" + std::to_string(blocks_.size()) +
                     "-要求:" + std::to_string(*blockCount_));
        sendSuccessCallBack();
    }
}

void ClipboardReceiveCopyOperation::armSilenceTimer() {
    const uint64_t generation = ++silenceGeneration_;
    std::weak_ptr<Operation> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(kBlockTimeout, [weak, generation] {
        auto self = std::static_pointer_cast<ClipboardReceiveCopyOperation>(weak.lock());
        if (!self || self->hasReported() || self->silenceGeneration_ != generation)
            return;
        Log::verbose("粘贴板-11-自查是否成功-块数据超时");
        self->sendErrorCallBack(Error(kReceiveDataBlock, kSilenceCode));
    });
}

void ClipboardReceiveCopyOperation::sendErrorCallBack(const Error& error) {
    Log::verbose("粘贴板-11-任务发送失败回调-" + describe(error));
    ClipboardOperationTaskResult result;
    result.result = ClipboardOperationResult::failed;
    result.error = error;
    blocks_.clear();
    report(std::move(result));
}

void ClipboardReceiveCopyOperation::sendSuccessCallBack() {
    size_t length = 0;
    for (const auto& [id, data] : blocks_)
        length += data.size();
    auto joined = std::make_shared<std::string>();
    joined->reserve(length);
    for (const auto& [id, data] : blocks_)
        joined->append(data);
    const size_t count = blocks_.size();
    blocks_.clear();
    Log::verbose("粘贴板-11-发送成功回调-当前count:" + std::to_string(count) + "-要求count:" +
                 std::to_string(blockCount_.value_or(0)) + "-返回数据长度:" + std::to_string(joined->size()));
    ClipboardOperationTaskResult result;
    result.result = ClipboardOperationResult::successWithData;
    result.resultData = std::move(joined);
    report(std::move(result));
}
