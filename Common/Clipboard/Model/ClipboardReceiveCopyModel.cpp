#include "Common/Clipboard/Model/ClipboardReceiveCopyModel.h"

#include "Common/Clipboard/Model/ClipboardFormatMapping.h"
#include "Common/Clipboard/Model/ClipboardUploadCopyModel.h"
#include "Common/Log/Log.h"

std::vector<ClipboardReceiveCopyModel::Task> ClipboardReceiveCopyModel::handleReceiveRichTextListRequest(
    const google::protobuf::RepeatedPtrField<VexoPb_ClipboardFormat>& formats) {
    Log::verbose("粘贴板-收到被控复制数据-富文本-开始-原本" + std::to_string(formats.size()) + "个");
    const uint32_t associateId = getClipboardTaskIndex();
    std::vector<Task> tasks;
    for (const auto& format : formats) {
        const ClipboardFormatKind kind = ClipboardProtocol::recognize(format);
        Log::verbose("粘贴板-收到被控复制数据-富文本-转换数据-原name:" + format.name() + "-原id:" +
                     std::to_string(format.id()) + "-新type:" + std::string(ClipboardFormatMapping::rawValue(kind)));
        if (kind == ClipboardFormatKind::unknown || kind == ClipboardFormatKind::fileContents ||
            kind == ClipboardFormatKind::fileDescriptors)
            continue;
        auto task = std::make_shared<ClipboardOperationTaskData>();
        task->associateId = associateId;
        task->taskId = getClipboardTaskIndex();
        task->operationType = ClipboardOperationType::receiveCopy;
        task->dataAskBlockKey = ClipboardUploadCopyModel::makeBlockKey(task->taskId, format.id());
        task->windowsType = kind;
        task->windowsData = format;
        task->macTypeList = ClipboardFormatMapping::macTypes(kind);
        tasks.push_back(task);
    }
    Log::verbose("粘贴板-收到被控复制数据-富文本-结束-原本" + std::to_string(formats.size()) + "个,加入了" +
                 std::to_string(tasks.size()) + "个");
    if (tasks.empty())
        return tasks;
    Log::verbose("粘贴板-收到被控复制数据-富文本-结束-关联id" + std::to_string(associateId) + ",需执行" +
                 std::to_string(tasks.size()) + "个");
    std::lock_guard lock(mutex_);
    currentReceiveCopyTaskCount_[associateId] = tasks.size();
    return tasks;
}

std::optional<std::vector<ClipboardOperationTaskResult>>
ClipboardReceiveCopyModel::handleReceiveData(const ClipboardOperationTaskResult& result) {
    const uint32_t associateId = result.taskData->associateId;
    std::lock_guard lock(mutex_);
    const auto count = currentReceiveCopyTaskCount_.find(associateId);
    if (count == currentReceiveCopyTaskCount_.end()) {
        Log::verbose("粘贴板-检查当前任务完成程度-没有对应的任务数据-" + std::to_string(associateId));
        return std::nullopt;
    }
    Log::verbose("粘贴板-检查当前任务完成程度-加入数据-" + std::to_string(associateId));
    currentReceiveResultList_.push_back(result);
    std::vector<ClipboardOperationTaskResult> taken;
    for (const auto& collected : currentReceiveResultList_) {
        if (collected.taskData->associateId == associateId)
            taken.push_back(collected);
    }
    Log::verbose("粘贴板-检查当前任务完成程度-关联ID:" + std::to_string(associateId) +
                 "-要求个数:" + std::to_string(count->second) + "-完成的个数:" + std::to_string(taken.size()));
    if (taken.size() != count->second)
        return std::nullopt;
    currentReceiveCopyTaskCount_.erase(count);
    std::erase_if(currentReceiveResultList_, [&](const ClipboardOperationTaskResult& collected) {
        return collected.taskData->associateId == associateId;
    });
    Log::verbose("粘贴板-检查当前任务完成程度-最新个数:" + std::to_string(currentReceiveResultList_.size()));
    return taken;
}

uint32_t ClipboardReceiveCopyModel::getClipboardTaskIndex() {
    std::lock_guard lock(mutex_);
    const uint32_t id = ClipboardProtocol::newTaskNumber(
        [this](uint32_t candidate) { return clipboardIndexSet_.count(candidate) > 0; });
    clipboardIndexSet_.insert(id);
    Log::verbose("粘贴板-生成taskid:" + std::to_string(id));
    return id;
}

size_t ClipboardReceiveCopyModel::openCopies() const {
    std::lock_guard lock(mutex_);
    return currentReceiveCopyTaskCount_.size();
}
