#include "Common/Clipboard/Manager/ClipboardManager.h"
#include "Common/Clipboard/Manager/ClipboardPasteWindows.h"
#include "Common/Clipboard/Process/ClipboardFileReceiveCopyProcess.h"
#include "Common/Clipboard/Process/ClipboardFileUploadCopyProcess.h"
#include "Common/Log/Log.h"
#include "Platform/DispatchQueue.h"
#include "Platform/ProgramExit.h"

ClipboardFileUploadCopyModel& ClipboardManager::fileUploadModel() {
    if (!fileUploadModel_)
        fileUploadModel_ = std::make_shared<ClipboardFileUploadCopyModel>();
    return *fileUploadModel_;
}

ClipboardFileUploadCopyProcess& ClipboardManager::fileUploadProcess() {
    if (!fileUploadProcess_) {
        (void)fileUploadModel();
        fileUploadProcess_ = std::make_shared<ClipboardFileUploadCopyProcess>(managerDelegate_, fileUploadModel_);
    }
    return *fileUploadProcess_;
}

ClipboardFileReceiveCopyModel& ClipboardManager::fileReceiveModel() {
    if (!fileReceiveModel_) {
        fileReceiveModel_ = ClipboardFileReceiveCopyModel::make();
        fileReceiveModel_->setDelegate(weak_from_this());
    }
    return *fileReceiveModel_;
}

ClipboardFileReceiveCopyProcess& ClipboardManager::fileReceiveProcess() {
    if (!fileReceiveProcess_) {
        (void)fileReceiveModel();
        fileReceiveProcess_ = std::make_unique<ClipboardFileReceiveCopyProcess>(managerDelegate_, fileReceiveModel_);
    }
    return *fileReceiveProcess_;
}

ClipboardOperationQueue& ClipboardManager::fileUploadCopyOperationQueue() {
    if (!fileUploadCopyOperationQueue_)
        fileUploadCopyOperationQueue_ = std::make_unique<ClipboardOperationQueue>(
            ClipboardOperationType::uploadCopyFile, managerDelegate_, weak_from_this());
    return *fileUploadCopyOperationQueue_;
}

ClipboardOperationQueue& ClipboardManager::fileReceiveCopyOperationQueue() {
    if (!fileReceiveCopyOperationQueue_)
        fileReceiveCopyOperationQueue_ = std::make_unique<ClipboardOperationQueue>(
            ClipboardOperationType::receiveCopyFile, managerDelegate_, weak_from_this());
    return *fileReceiveCopyOperationQueue_;
}

bool ClipboardManager::holdsAnnouncedFiles() const {
    return offer_.formatIds.count(ClipboardProtocol::kFileDescriptorsId) > 0 &&
           offer_.changeCount == clipboardAbility_->currentChangeCount();
}

void ClipboardManager::receiveFileDescriptorListRequest(const VexoPb_ClipboardFileDescriptorListRequest& request) {
    Log::verbose("粘贴板-收到对端DescriptorListRequest");
    // The answer, and then the segments, follow once the list is built.
    sendFileDescriptorListResponse(request);
}

void ClipboardManager::sendFileDescriptorListResponse(const VexoPb_ClipboardFileDescriptorListRequest& request) {
    auto listed = Promise<std::optional<uint32_t>>::fulfilled(std::nullopt);
    // Only the copy this side announced, and only while the pasteboard still holds it, is served; a task built
    // (or being built) before keeps its list.
    auto urls = clipboardAbility_->readAllFileUrlShared();
    if (fileUploadModel().hasTask(request.task_id())) {
        listed = fileUploadModel().getAllFile(request.task_id(), nullptr);
    } else if (urls && !urls->empty() && holdsAnnouncedFiles()) {
        // A copy of many files: the line of names is only made when it is written, and then off the main thread.
        if (Log::levelMask() & uint32_t(LogLevel::verbose)) {
            DispatchQueue::global().async([urls, taskID = request.task_id()] {
                std::string names;
                for (const auto& url : *urls)
                    names += url + ",";
                if (const auto pass = ProgramExit::enter())
                    Log::verbose("粘贴板-开始准备文件属性-taskID:" + std::to_string(taskID) + "-" + names);
            });
        }
        listed = fileUploadModel().getAllFile(request.task_id(), std::move(urls));
    }
    std::weak_ptr<ClipboardManager> weak = weak_from_this();
    listed.observe([weak, request](const Promise<std::optional<uint32_t>>::Result& result) {
        auto self = weak.lock();
        if (!self)
            return;
        const bool listed = result.index() == 0 && std::get<0>(result).has_value();
        const uint32_t segmentCount = listed ? *std::get<0>(result) : 0;
        const auto leftOut = self->fileUploadModel().takeLeftOut(request.task_id());
        const auto notUtf8 = self->fileUploadModel().takeNotUtf8(request.task_id());
        const auto refused = self->fileUploadModel().takeRefused(request.task_id());
        if (auto delegate = self->managerDelegate()) {
            VexoPb_ClipboardResponse answer;
            auto* response = answer.mutable_file_desc_list_response();
            response->set_task_id(request.task_id());
            response->set_segment_count(segmentCount);
            response->set_err(listed ? vexo_pb::CB_SUCCEEDED : vexo_pb::CB_FAILED);
            delegate->sendClipboardMessage(answer);
            if (!leftOut.empty())
                delegate->clipboardFilesLeftOut(leftOut);
            if (!notUtf8.empty())
                delegate->clipboardFilesNotUtf8(notUtf8);
            if (refused)
                delegate->clipboardFilesRefused(*refused);
        }
        // Whatever the answer was, the task's segments follow it.
        self->fileUploadProcess().sendFileDescriptorSegments(request);
    });
}

void ClipboardManager::receiveFileContentsRequest(const VexoPb_ClipboardFileContentsRequest& request) {
    Log::verbose("粘贴板-收到对端FileContentsRequest请求-" + std::to_string(request.task_id()) + "-" +
                 std::to_string(request.list_index()) + "-" + std::to_string(request.pos_offset()));
    std::weak_ptr<ClipboardManager> weak = weak_from_this();
    const uint32_t taskID = request.task_id();
    fileUploadModel().getFileContents(request).observe(
        [weak, taskID](const Promise<std::shared_ptr<const ClipboardOperationTaskData>>::Result& result) {
            auto self = weak.lock();
            if (!self)
                return;
            if (result.index() == 0 && std::get<0>(result)) {
                self->fileUploadCopyOperationQueue().addTask(std::get<0>(result));
                return;
            }
            auto delegate = self->managerDelegate();
            if (!delegate)
                return;
            VexoPb_ClipboardResponse answer;
            auto* response = answer.mutable_file_contents_response();
            response->set_task_id(taskID);
            response->set_err(vexo_pb::CB_FAILED);
            delegate->sendClipboardMessage(answer);
        });
}

void ClipboardManager::receiveFileUploadCopyCancelRequest(const VexoPb_ClipboardFileCancelRequest& request) {
    Log::verbose("粘贴板-收到对端文件取消操作");
    if (auto delegate = managerDelegate()) {
        VexoPb_ClipboardResponse answer;
        answer.mutable_cancel_response()->set_task_id(request.task_id());
        answer.mutable_cancel_response()->set_err(vexo_pb::CB_SUCCEEDED);
        delegate->sendClipboardMessage(answer);
    }
    if (fileUploadModel().hasTask(request.task_id())) {
        Log::verbose("粘贴板-收到对端文件取消操作-清空数据");
        fileUploadModel().cleanAllData(request.task_id());
    }
}

void ClipboardManager::receiveFileListOffer(const VexoPb_ClipboardFormatListRequest& request) {
    if (!ClipboardFileReceiveCopyModel::isMatchFileReceiveCopy(
            ClipboardFileReceiveCopyModel::handleReceiveFileListRequest(request.formats())))
        return;
    std::weak_ptr<ClipboardManager> weak = weak_from_this();
    fileReceiveProcess().sendFileDescriptorListRequest().observe(
        [weak](const Promise<VexoPb_ClipboardFileDescriptorListResponse>::Result& result) {
            auto self = weak.lock();
            if (!self || result.index() == 1)
                return;
            const auto& response = std::get<0>(result);
            self->fileReceiveModel().handleFileDescriptorListResponse(response);
            if (self->fileReceiveModel().checkIsFinishDescriptorSegmentByResponse(response))
                self->prepareForPaste(response.task_id());
        });
}

void ClipboardManager::receiveFileDescriptorSegment(const VexoPb_ClipboardFileDescriptorSegment& request) {
    fileReceiveModel().handleFileDescriptorSegment(request);
    if (auto delegate = managerDelegate()) {
        VexoPb_ClipboardResponse answer;
        auto* confirm = answer.mutable_desc_segment_confirm();
        confirm->set_task_id(request.task_id());
        confirm->set_segment_id(request.segment_id());
        // A failed confirm ends the peer's sending of a list too big to take.
        confirm->set_err(fileReceiveModel().refused(request.task_id()) ? vexo_pb::CB_FAILED : vexo_pb::CB_SUCCEEDED);
        delegate->sendClipboardMessage(answer);
    }
    if (fileReceiveModel().checkIsFinishDescriptorSegmentByRequest(request))
        prepareForPaste(request.task_id());
}

void ClipboardManager::prepareForPaste(uint32_t taskID) {
    std::weak_ptr<ClipboardManager> weak = weak_from_this();
    fileReceiveModel().prepareForPaste(taskID).observe([weak, taskID](const Promise<bool>::Result& result) {
        auto self = weak.lock();
        if (!self || result.index() == 1 || !std::get<0>(result))
            return;
        const auto task = self->fileReceiveModel().record(taskID);
        if (!task || !task->emptyFileUrl)
            return;
        self->clipboardAbility_->writeAllFileUrl({*task->emptyFileUrl});
        self->fileReceiveModel().fileHelper().startWatchingFSEvents();
    });
}

void ClipboardManager::fileReceiveUserDidPaste(uint32_t taskID, const std::string& folder) {
    auto& model = fileReceiveModel();
    const auto tasks = model.getFileOperationTasks(taskID);
    if (!tasks)
        return;
    const auto task = model.startReceiveTask(taskID);
    if (!task)
        return;
    bool anyFile = false;
    for (const auto& entry : *tasks)
        anyFile = anyFile || !entry->fileDetailInfo->isDirectory;
    if (anyFile) {
        if (auto windows = ClipboardPasteWindows::shared())
            windows->show(*task);
    }
    model.cleanEmptyFile(task->taskId);
    clipboardAbility_->clearContents();
    std::weak_ptr<ClipboardManager> weak = weak_from_this();
    // Too little space has ended the task (and said so in its window) by the time the answer comes.
    model.checkTaskDiskSpace(taskID).observe([weak, taskID, folder, tasks = *tasks](const Promise<bool>::Result& room) {
        auto self = weak.lock();
        if (self && room.index() == 0 && std::get<0>(room))
            self->startReceiveDownloads(taskID, folder, tasks);
    });
}

void ClipboardManager::startReceiveDownloads(uint32_t taskID, const std::string& folder,
                                             const ClipboardFileReceiveCopyModel::Tasks& tasks) {
    auto& model = fileReceiveModel();
    const bool refused = model.failRefusedEntries(taskID);
    for (const auto& entry : tasks) {
        if (entry->fileDetailInfo->result == ClipboardFileReceiveCopyState::failed)
            continue;
        if (entry->fileDetailInfo->isDirectory)
            (void)model.fileHelper().createFolder(taskID, folder, entry->fileDetailInfo->file);
        else
            fileReceiveCopyOperationQueue().addTask(entry);
    }
    // Refused entries are results already: a paste of nothing else ends here.
    if (refused)
        model.checkTaskIsNeedFinish(taskID);
}

std::optional<std::string> ClipboardManager::fileReceiveDeviceId() {
    auto delegate = managerDelegate();
    return delegate ? delegate->clipboardDeviceId() : std::nullopt;
}

void ClipboardManager::fileReceiveProgress(uint32_t taskID,
                                           const ClipboardFileReceiveCopyTaskProcessData& processData) {
    if (auto windows = ClipboardPasteWindows::shared())
        windows->updateProcess(taskID, processData);
}

void ClipboardManager::fileReceiveTaskFinish(uint32_t taskID, ClipboardFileReceiveCopyState state) {
    auto windows = ClipboardPasteWindows::shared();
    switch (state) {
    case ClipboardFileReceiveCopyState::finish:
        if (windows)
            windows->close(taskID);
        break;
    case ClipboardFileReceiveCopyState::failed:
        if (windows)
            windows->updateResult(taskID, state);
        break;
    case ClipboardFileReceiveCopyState::noSpace:
        sendCancelRequest(taskID);
        fileReceiveCopyOperationQueue().cleanTaskForReceiveCopyFile(taskID);
        fileReceiveModel().markTaskNoSpace(taskID);
        if (windows)
            windows->updateResult(taskID, state);
        break;
    case ClipboardFileReceiveCopyState::unknow:
        break;
    }
}

void ClipboardManager::fileReceiveWatchLimited() {
    if (auto windows = ClipboardPasteWindows::shared())
        windows->showWatchLimited(fileReceiveDeviceId().value_or(""));
}

void ClipboardManager::fileReceivePasteUnwatched() {
    if (auto windows = ClipboardPasteWindows::shared())
        windows->showPasteUnwatched(fileReceiveDeviceId().value_or(""));
}

void ClipboardManager::sendCancelRequest(uint32_t taskID) {
    auto delegate = managerDelegate();
    if (!delegate)
        return;
    VexoPb_RpcRequest request;
    request.mutable_clip_request()->mutable_cancel_request()->set_task_id(taskID);
    delegate->sendClipboardRpc(request, SentProtoBufMessageChannel::text, nullptr)
        .observe([](const Promise<VexoPb_RpcResponse>::Result&) {});
}

void ClipboardManager::closeReceiveFileAll(uint32_t taskID) {
    // Every session's manager hears every window: only the one whose task it is acts.
    if (!fileReceiveModel_ || !fileReceiveModel_->issued(taskID))
        return;
    Log::verbose("粘贴板-收到进度窗口被关闭通知-入口-id:" + std::to_string(taskID));
    const auto task = fileReceiveModel_->record(taskID);
    if (!task || task->result == ClipboardFileReceiveCopyState::unknow) {
        Log::verbose("粘贴板-收到进度窗口被关闭通知-主控触发文件取消操作");
        sendCancelRequest(taskID);
    }
    if (auto windows = ClipboardPasteWindows::shared())
        windows->remove(taskID);
    fileReceiveCopyOperationQueue().cleanTaskForReceiveCopyFile(taskID);
    fileReceiveModel_->cleanAllData(taskID);
}

void ClipboardManager::stopWatchingPaste() {
    if (fileReceiveModel_)
        fileReceiveModel_->fileHelper().stopWatchingFSEvents();
}
