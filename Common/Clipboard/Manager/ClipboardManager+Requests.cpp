#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Common/Log/Log.h"

void ClipboardManager::dispatchClipRequest(const VexoPb_ClipboardRequest& request) {
    switch (request.which_case()) {
    case VexoPb_ClipboardRequest::kFormatList:
        receiveFormatListRequest(request.format_list());
        break;
    case VexoPb_ClipboardRequest::kFormatDataAsk:
        receiveRichTextFormatFormatDataAsk(request.format_data_ask());
        break;
    case VexoPb_ClipboardRequest::kDataBlock:
        receiveDataBlock(request.data_block());
        break;
    case VexoPb_ClipboardRequest::kFileDescListRequest:
        receiveFileDescriptorListRequest(request.file_desc_list_request());
        break;
    case VexoPb_ClipboardRequest::kFileContentsRequest:
        receiveFileContentsRequest(request.file_contents_request());
        break;
    case VexoPb_ClipboardRequest::kCancelRequest:
        receiveFileUploadCopyCancelRequest(request.cancel_request());
        break;
    case VexoPb_ClipboardRequest::kDescSegment:
        receiveFileDescriptorSegment(request.desc_segment());
        break;
    default:
        Log::verbose("粘贴板-收到对端请求-未处理-" + std::to_string(int(request.which_case())));
        break;
    }
}

void ClipboardManager::receiveFormatListRequest(const VexoPb_ClipboardFormatListRequest& request) {
    auto delegate = managerDelegate();
    if (!delegate || !delegate->windowIsKey())
        return;
    VexoPb_ClipboardResponse answer;
    answer.mutable_format_list_response();
    delegate->sendClipboardMessage(answer);
    if (request.formats().empty())
        return;
    for (const auto& task : receiveCopyModel_.handleReceiveRichTextListRequest(request.formats()))
        receiveCopyOperationQueue().addTask(task);
    if (peerLevel() == ClipboardSupportFlag::SupportFile)
        receiveFileListOffer(request);
}

void ClipboardManager::receiveDataBlock(const VexoPb_ClipboardDataBlock& dataBlock) {
    receiveCopyOperationQueue().dispatchDataBlock(dataBlock);
}

void ClipboardManager::receiveRichTextFormatFormatDataAsk(const VexoPb_ClipboardFormatDataAsk& dataAsk) {
    // Only what was announced is served, and only while the pasteboard still holds it.
    if (offer_.formatIds.count(dataAsk.format_id()) == 0 ||
        offer_.changeCount != clipboardAbility_->currentChangeCount()) {
        Log::verbose("粘贴板-收到对端dataAsk-不是本端最新的内容-" + std::to_string(dataAsk.format_id()));
        failedResponse(dataAsk);
        return;
    }
    const auto types = ClipboardUploadCopyModel::handleReceiveRichTextFormatFormatDataAskToMacType(dataAsk.format_id());
    if (!types) {
        Log::verbose("粘贴板-收到对端dataAsk-无效类型-" + std::to_string(dataAsk.format_id()));
        failedResponse(dataAsk);
        return;
    }
    answerDataAsk(dataAsk, std::make_shared<const std::vector<ClipboardRichTextFormatMacSupportType>>(*types), 0,
                  false);
}

// The types in order: the first whose data is there and converts to something answers the ask, once.
void ClipboardManager::answerDataAsk(const VexoPb_ClipboardFormatDataAsk& dataAsk,
                                     std::shared_ptr<const std::vector<ClipboardRichTextFormatMacSupportType>> types,
                                     size_t next, bool tooLarge) {
    if (next < types->size()) {
        const auto type = (*types)[next];
        std::weak_ptr<ClipboardManager> weak = weak_from_this();
        clipboardAbility_->readContentForPeer(type).observe(
            [weak, dataAsk, types, next, type, tooLarge](const ClipboardAbility::ReadForPeer::Result& result) {
                auto self = weak.lock();
                if (!self)
                    return;
                const auto* read = result.index() == 0 ? &std::get<0>(result) : nullptr;
                if (read && read->data && !read->data->empty()) {
                    self->successResponse(dataAsk, type, read->data);
                    return;
                }
                self->answerDataAsk(dataAsk, types, next + 1, tooLarge || (read && read->tooLarge));
            });
        return;
    }
    Log::verbose("粘贴板-收到对端dataAsk-本地没这样的内容");
    failedResponse(dataAsk);
    // The device hears only a failure: the user is told why nothing arrives there.
    if (auto delegate = managerDelegate(); delegate && tooLarge)
        delegate->clipboardPictureTooLarge();
}

void ClipboardManager::successResponse(const VexoPb_ClipboardFormatDataAsk& dataAsk,
                                       ClipboardRichTextFormatMacSupportType type,
                                       std::shared_ptr<const std::string> data) {
    uploadCopyModel_.version = peerLevel();
    auto task = uploadCopyModel_.handleSendRichTextDataConfirm(dataAsk, type, std::move(data));
    if (!task) {
        failedResponse(dataAsk);
        return;
    }
    auto delegate = managerDelegate();
    if (!delegate)
        return;
    VexoPb_ClipboardResponse answer;
    auto* confirm = answer.mutable_format_data_confirm();
    confirm->set_err(vexo_pb::CB_SUCCEEDED);
    confirm->set_block_key(task->dataAskBlockKey.value_or(""));
    confirm->set_block_count(int32_t(task->macDataCount));
    delegate->sendClipboardMessage(answer);
    Log::verbose("粘贴板-收到对端dataAsk-开始建上传任务了-formatID:" + std::to_string(dataAsk.format_id()) + "-" +
                 confirm->block_key() + "-" + std::to_string(confirm->block_count()) + "-" +
                 std::string(rawValue(type)) + "-" + std::to_string(task->macData->size()));
    uploadCopyOperationQueue().addTask(task);
}

void ClipboardManager::failedResponse(const VexoPb_ClipboardFormatDataAsk& dataAsk) {
    auto delegate = managerDelegate();
    if (!delegate)
        return;
    VexoPb_ClipboardResponse answer;
    auto* confirm = answer.mutable_format_data_confirm();
    confirm->set_err(vexo_pb::CB_FAILED);
    confirm->set_block_key(peerLevel() == ClipboardSupportFlag::SupportFile ? dataAsk.block_key() : std::string());
    confirm->set_block_count(0);
    delegate->sendClipboardMessage(answer);
}
