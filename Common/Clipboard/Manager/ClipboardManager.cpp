#include "Common/Clipboard/Manager/ClipboardManager.h"

#include "Common/Clipboard/Manager/ClipboardPasteWindows.h"
#include "Common/Clipboard/Process/ClipboardFileReceiveCopyProcess.h"
#include "Common/Clipboard/Process/ClipboardFileUploadCopyProcess.h"
#include "Common/Helper/NotificationNames.h"
#include "Common/Log/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Pasteboard.h"

std::shared_ptr<ClipboardManager> ClipboardManager::make(std::shared_ptr<Pasteboard> pasteboard) {
    auto manager = std::shared_ptr<ClipboardManager>(new ClipboardManager);
    manager->clipboardAbility_ = ClipboardAbility::make(pasteboard ? std::move(pasteboard) : Pasteboard::general());
    std::weak_ptr<ClipboardManager> weak = manager;
    manager->windowCloseToken_.emplace(
        NotificationCenter::defaultCenter().observe(NotificationName::pasteFileProcessWindowClose, nullptr,
                                                    &DispatchQueue::main(), [weak](const Notification& note) {
                                                        const auto* taskID = note.info<uint32_t>("taskID");
                                                        auto self = weak.lock();
                                                        if (self && taskID && *taskID != 0)
                                                            self->closeReceiveFileAll(*taskID);
                                                    }));
    return manager;
}

ClipboardManager::~ClipboardManager() = default;

ClipboardSupportFlag ClipboardManager::peerLevel() const {
    auto delegate = managerDelegate();
    return delegate ? clipboardSupportFlag(delegate->peerFeatureList()) : ClipboardSupportFlag::SimpleText;
}

std::unique_ptr<Timer> ClipboardManager::makePollTimer() {
    std::weak_ptr<ClipboardManager> weak = shared_from_this();
    return Timer::scheduled(timerInterval, true, [weak] {
        if (auto self = weak.lock())
            self->checkForChangesInPasteboard();
    });
}

ClipboardOperationQueue& ClipboardManager::receiveCopyOperationQueue() {
    if (!receiveCopyOperationQueue_)
        receiveCopyOperationQueue_ = std::make_unique<ClipboardOperationQueue>(ClipboardOperationType::receiveCopy,
                                                                               managerDelegate_, weak_from_this());
    return *receiveCopyOperationQueue_;
}

ClipboardOperationQueue& ClipboardManager::uploadCopyOperationQueue() {
    if (!uploadCopyOperationQueue_)
        uploadCopyOperationQueue_ = std::make_unique<ClipboardOperationQueue>(ClipboardOperationType::uploadCopy,
                                                                              managerDelegate_, weak_from_this());
    return *uploadCopyOperationQueue_;
}

void ClipboardManager::checkForChangesInPasteboard() {
    if (!clipboardAbility_->checkForChangesInPasteboard())
        return;
    sendCurrentClipboard();
}

void ClipboardManager::sendCurrentClipboard() {
    if (!managerDelegate())
        return;
    if (peerLevel() == ClipboardSupportFlag::SimpleText)
        sendSimpleText();
    else
        sendFormatListRequest();
}

void ClipboardManager::sendSimpleText() {
    std::weak_ptr<ClipboardManager> weak = weak_from_this();
    clipboardAbility_->readStringOffMain().observe([weak](const Promise<std::optional<std::string>>::Result& result) {
        auto self = weak.lock();
        auto delegate = self ? self->managerDelegate() : nullptr;
        if (delegate && result.index() == 0 && std::get<0>(result))
            delegate->sendClipboardText(*std::get<0>(result));
    });
}

void ClipboardManager::sendFormatListRequest() {
    const auto changes = clipboardAbility_->getNowChangesFirstSeen();
    if (!changes || changes->empty())
        return;
    const int64_t changeCount = clipboardAbility_->currentChangeCount();
    const auto list = ClipboardUploadCopyModel::convertSendListRequestTaskToListRequest(
        uploadCopyModel_.handleSendListRequestTask(*changes));
    if (!list)
        return;
    auto delegate = managerDelegate();
    if (!delegate)
        return;
    offer_ = Offer{};
    offer_.changeCount = changeCount;
    std::string ids;
    for (const auto& format : list->formats()) {
        offer_.formatIds.insert(format.id());
        ids += (ids.empty() ? "" : ",") + std::to_string(format.id());
    }
    Log::verbose("粘贴板-发送本端list-" + ids);
    VexoPb_RpcRequest request;
    *request.mutable_clip_request()->mutable_format_list() = *list;
    // The peer's answer carries nothing: it asks for each format it wants instead.
    delegate->sendClipboardRpc(request, SentProtoBufMessageChannel::text, nullptr)
        .observe([](const Promise<VexoPb_RpcResponse>::Result&) {});
}

void ClipboardManager::receiveSimpleText(const std::string& text) {
    auto delegate = managerDelegate();
    if (delegate && delegate->windowIsKey())
        clipboardAbility_->writeString(text);
}

void ClipboardManager::receiveRawText(const std::string& text) {
    auto delegate = managerDelegate();
    if (!delegate || peerLevel() != ClipboardSupportFlag::SimpleText || !delegate->clipboardDeviceId())
        return;
    receiveSimpleText(text);
}

void ClipboardManager::closeAllWindow() {
    auto delegate = managerDelegate();
    const auto deviceId = delegate ? delegate->clipboardDeviceId() : std::nullopt;
    if (deviceId) {
        Log::verbose("粘贴板-视频窗口关闭了-清空所有窗口");
        if (auto windows = ClipboardPasteWindows::shared())
            windows->closeDevice(*deviceId);
    }
    const auto urls = clipboardAbility_->readAllFileUrl();
    if (!deviceId || !urls)
        return;
    const std::string devicePart = deviceId->substr(0, 5);
    for (const auto& url : *urls) {
        if (url.find(ClipboardAbility::kPlaceholderMarker) != std::string::npos &&
            url.find(devicePart) != std::string::npos) {
            Log::verbose("粘贴板-视频窗口关闭了-清空当前设备粘贴板");
            clipboardAbility_->clearContents();
            return;
        }
    }
}

void ClipboardManager::operationDidFinish(const ClipboardOperationTaskResult& result) {
    switch (result.taskData->operationType) {
    case ClipboardOperationType::receiveCopy:
        handleReceiveCopy(result);
        break;
    case ClipboardOperationType::receiveCopyFile:
        if (result.result == ClipboardOperationResult::successWithData)
            fileReceiveModel().handleReceiveData(result);
        else
            fileReceiveModel().handleFileReceiveResultAfterWrites(result);
        break;
    case ClipboardOperationType::uploadCopy:
    case ClipboardOperationType::uploadCopyFile:
        break;
    }
}

void ClipboardManager::operationWriteFileStep(const ClipboardOperationTaskWriteFileResult& result) {
    fileReceiveModel().handleWriteFileResult(result);
}

void ClipboardManager::handleReceiveCopy(const ClipboardOperationTaskResult& result) {
    // A failed format counts too: the copy is written with what arrived, and nothing of it stays behind.
    const auto copy = receiveCopyModel_.handleReceiveData(result);
    if (!copy)
        return;
    Log::verbose("粘贴板-任务完成了-" + std::to_string(copy->size()));
    clipboardAbility_->writeMultiContent(*copy);
}
