#include "Common/Clipboard/Model/ClipboardFileReceiveCopyModel.h"

#include "Common/Clipboard/Model/ClipboardFormatMapping.h"
#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Proto/ClipboardProtocol.h"

#include <limits>

std::shared_ptr<ClipboardFileReceiveCopyModel>
ClipboardFileReceiveCopyModel::make(std::shared_ptr<FileWatcher> watcher) {
    auto model = std::shared_ptr<ClipboardFileReceiveCopyModel>(new ClipboardFileReceiveCopyModel);
    model->fileHelper_ = std::make_shared<ClipboardFileReceiveCopyHelper>(std::move(watcher));
    model->fileHelper_->setDelegate(model);
    return model;
}

uint32_t ClipboardFileReceiveCopyModel::getClipboardTaskIndex() {
    const uint32_t id =
        ClipboardProtocol::newTaskNumber([this](uint32_t n) { return clipboardIndexSet_.count(n) > 0; });
    clipboardIndexSet_.insert(id);
    Log::verbose("粘贴板-生成taskid:" + std::to_string(id));
    return id;
}

VexoPb_ClipboardFileDescriptorListRequest ClipboardFileReceiveCopyModel::createFileDescriptorListRequest() {
    const uint32_t id = getClipboardTaskIndex();
    allTaskFile.set(id, std::make_shared<ClipboardTaskFileUlrData>());
    auto record = std::make_shared<ClipboardFileReceiveCopyTaskData>();
    auto owner = delegate();
    record->deviceId = owner ? owner->fileReceiveDeviceId() : std::nullopt;
    record->taskId = id;
    allTakProcessData.set(id, record);
    collectors_[id] = DescriptorSegmentCollector();
    VexoPb_ClipboardFileDescriptorListRequest request;
    request.set_task_id(id);
    return request;
}

ClipboardFileReceiveCopyModel::Tasks ClipboardFileReceiveCopyModel::handleReceiveFileListRequest(
    const google::protobuf::RepeatedPtrField<VexoPb_ClipboardFormat>& formats) {
    Tasks tasks;
    for (const auto& format : formats) {
        const auto kind = ClipboardProtocol::recognize(format);
        if (kind != ClipboardFormatKind::fileContents && kind != ClipboardFormatKind::fileDescriptors)
            continue;
        auto task = std::make_shared<ClipboardOperationTaskData>();
        task->operationType = ClipboardOperationType::receiveCopyFile;
        task->windowsType = kind;
        task->windowsData = format;
        const auto macTypes = ClipboardFormatMapping::macTypes(kind);
        if (!macTypes.empty())
            task->macType = macTypes.front();
        tasks.push_back(std::move(task));
    }
    return tasks;
}

bool ClipboardFileReceiveCopyModel::isMatchFileReceiveCopy(const Tasks& taskData) {
    bool contents = false;
    bool descriptors = false;
    for (const auto& task : taskData) {
        contents = contents || task->windowsType == ClipboardFormatKind::fileContents;
        descriptors = descriptors || task->windowsType == ClipboardFormatKind::fileDescriptors;
    }
    return contents && descriptors;
}

void ClipboardFileReceiveCopyModel::handleFileDescriptorListResponse(
    const VexoPb_ClipboardFileDescriptorListResponse& response) {
    Log::verbose("粘贴板-收到文件属性信息结果-taskID:" + std::to_string(response.task_id()) +
                 "-segmentCount:" + std::to_string(response.segment_count()));
    auto task = record(response.task_id());
    auto collector = collectors_.find(response.task_id());
    if (!task || collector == collectors_.end())
        return;
    task->segmentCount = response.segment_count();
    collector->second.setSegmentCount(response.segment_count());
    refuseIfTooBig(response.task_id(), collector->second);
}

bool ClipboardFileReceiveCopyModel::checkIsFinishDescriptorSegmentByResponse(
    const VexoPb_ClipboardFileDescriptorListResponse& response) {
    return completeList(response.task_id());
}

void ClipboardFileReceiveCopyModel::handleFileDescriptorSegment(const VexoPb_ClipboardFileDescriptorSegment& request) {
    auto collector = collectors_.find(request.task_id());
    if (!record(request.task_id()) || collector == collectors_.end())
        return;
    collector->second.add(request);
    refuseIfTooBig(request.task_id(), collector->second);
}

// A list past the cap is never offered: the task goes at once, so later segments find nothing to add to.
void ClipboardFileReceiveCopyModel::refuseIfTooBig(uint32_t taskID, const DescriptorSegmentCollector& collector) {
    if (collector.state() != DescriptorSegmentCollector::State::refused)
        return;
    Log::verbose("粘贴板-文件属性信息-数量不行-taskID:" + std::to_string(taskID));
    cleanAllData(taskID);
    refused_.insert(taskID);
}

bool ClipboardFileReceiveCopyModel::checkIsFinishDescriptorSegmentByRequest(
    const VexoPb_ClipboardFileDescriptorSegment& request) {
    return completeList(request.task_id());
}

// Complete once as many distinct segments as announced arrived, however the peer numbers them and whichever of
// answer and last segment came last; the list is then built once, in segment order.
bool ClipboardFileReceiveCopyModel::completeList(uint32_t taskID) {
    auto task = record(taskID);
    auto list = allTaskFile.get(taskID);
    auto collector = collectors_.find(taskID);
    if (!task || !list || collector == collectors_.end() || task->isMatch || task->segmentCount == 0 ||
        !collector->second.isComplete())
        return false;
    const auto descriptors = collector->second.takeDescriptors();
    if (descriptors.empty()) {
        Log::verbose("粘贴板-文件属性信息-数量不行-0");
        return false;
    }
    uint64_t total = 0;
    for (const auto& descriptor : descriptors) {
        auto item = std::make_shared<ClipboardTaskFileUlrItemData>();
        item->file = FileTransferFileUntil::decodePercentEncoding(descriptor.file_name());
        item->fileSize = descriptor.file_size();
        item->isDirectory = ClipboardProtocol::isFolder(descriptor.file_attributes());
        item->lastWriteTime = descriptor.last_write_time();
        if (!item->isDirectory) {
            // Saturates: a peer's sizes may add up past any count.
            const uint64_t room = std::numeric_limits<int64_t>::max() - total;
            total += std::min<uint64_t>(item->fileSize, room);
        }
        (*list)->allUrlList.append(std::move(item));
    }
    task->totalDataCount = int64_t(total);
    task->isMatch = true;
    collectors_.erase(collector);
    return true;
}

std::optional<std::vector<ClipboardFileReceiveCopyModel::Item>>
ClipboardFileReceiveCopyModel::items(uint32_t taskID) const {
    const auto list = allTaskFile.get(taskID);
    if (!list || !*list)
        return std::nullopt;
    auto entries = (*list)->allUrlList.snapshot();
    if (entries.empty())
        return std::nullopt;
    return entries;
}

std::optional<ClipboardFileReceiveCopyModel::Tasks>
ClipboardFileReceiveCopyModel::getFileOperationTasks(uint32_t taskID) const {
    const auto entries = items(taskID);
    if (!entries)
        return std::nullopt;
    Tasks tasks;
    for (size_t index = 0; index < entries->size(); ++index) {
        auto task = std::make_shared<ClipboardOperationTaskData>();
        task->operationType = ClipboardOperationType::receiveCopyFile;
        task->taskId = taskID;
        task->fileDetailInfo = (*entries)[index];
        task->fileDetailInfoIndex = uint32_t(index);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

void ClipboardFileReceiveCopyModel::cleanAllData(uint32_t taskID) {
    if (fileHelper_)
        fileHelper_->discardTaskFiles(taskID);
    if (auto list = allTaskFile.get(taskID); list && *list)
        (*list)->allUrlList.removeAll();
    allTaskFile.set(taskID, std::nullopt);
    allTakProcessData.set(taskID, std::nullopt);
    collectors_.erase(taskID);
}
