#include "Common/Clipboard/Model/ClipboardUploadCopyModel.h"

#include "Common/Clipboard/Model/ClipboardFormatMapping.h"
#include "Common/Log/Log.h"
#include "Platform/Clock.h"

#include <algorithm>
#include <cmath>

using Mac = ClipboardRichTextFormatMacSupportType;

std::vector<ClipboardUploadCopyModel::Task>
ClipboardUploadCopyModel::handleSendListRequestTask(const std::vector<std::vector<ClipboardItemData>>& formats) {
    const uint32_t taskId = getClipboardTaskIndex();
    std::vector<Task> tasks;
    for (const auto& item : formats) {
        for (const auto& entry : item) {
            if (!entry.type)
                continue;
            const auto type = macSupportType(*entry.type);
            if (!type || *type == Mac::unknown)
                continue;
            if (std::any_of(tasks.begin(), tasks.end(), [&](const Task& task) { return task->macType == *type; }))
                continue;
            for (ClipboardFormatKind kind : ClipboardFormatMapping::windowsTypes(*type)) {
                if (std::any_of(tasks.begin(), tasks.end(),
                                [&](const Task& task) { return task->windowsType == kind; }))
                    continue;
                auto task = std::make_shared<ClipboardOperationTaskData>();
                task->taskId = taskId;
                task->operationType = ClipboardOperationType::uploadCopy;
                task->macType = *type;
                task->windowsType = kind;
                tasks.push_back(task);
                Log::verbose("粘贴板-本地类型加入数据-mac类型:" + std::string(rawValue(*type)) +
                             "-win类型:" + std::string(ClipboardFormatMapping::rawValue(kind)));
            }
        }
    }
    return tasks;
}

std::optional<VexoPb_ClipboardFormatListRequest>
ClipboardUploadCopyModel::convertSendListRequestTaskToListRequest(const std::vector<Task>& tasks) {
    if (tasks.empty())
        return std::nullopt;
    VexoPb_ClipboardFormatListRequest request;
    for (const auto& task : tasks) {
        *request.add_formats() = ClipboardProtocol::format(task->windowsType);
        const auto& format = request.formats(request.formats_size() - 1);
        Log::verbose("粘贴板-本地数据转pb-本身:" + std::string(ClipboardFormatMapping::rawValue(task->windowsType)) +
                     "-id:" + std::to_string(format.id()) + "-name:" + format.name());
    }
    return request;
}

uint32_t ClipboardUploadCopyModel::getClipboardTaskIndex() {
    const uint32_t id = ClipboardProtocol::newTaskNumber(
        [this](uint32_t candidate) { return clipboardIndexSet_.count(candidate) > 0; });
    clipboardIndexSet_.insert(id);
    Log::verbose("粘贴板-生成taskid:" + std::to_string(id));
    return id;
}

std::optional<std::vector<Mac>>
ClipboardUploadCopyModel::handleReceiveRichTextFormatFormatDataAskToMacType(uint32_t formatID) {
    Log::verbose("粘贴板-收到对端dataAsk-请求类型-" + std::to_string(formatID));
    const ClipboardFormatKind kind = ClipboardProtocol::askedFormat(formatID);
    Log::verbose("粘贴板-收到对端dataAsk-请求类型-转换到win类型-" +
                 std::string(ClipboardFormatMapping::rawValue(kind)));
    if (kind == ClipboardFormatKind::unknown)
        return std::nullopt;
    auto types = ClipboardFormatMapping::macTypes(kind);
    std::string listed;
    for (const Mac type : types)
        listed += (listed.empty() ? "" : ",") + std::string(rawValue(type));
    Log::verbose("粘贴板-收到对端dataAsk-请求类型-找到到mac类型-[" + listed + "]");
    if (types == std::vector<Mac>{Mac::unknown})
        return std::nullopt;
    return types;
}

ClipboardUploadCopyModel::Task
ClipboardUploadCopyModel::handleSendRichTextDataConfirm(const VexoPb_ClipboardFormatDataAsk& dataAsk, Mac macType,
                                                        std::shared_ptr<const std::string> macData) {
    if (!macData || macData->empty())
        return nullptr;
    auto task = std::make_shared<ClipboardOperationTaskData>();
    task->taskId = getClipboardTaskIndex();
    task->operationType = ClipboardOperationType::uploadCopy;
    switch (version) {
    case ClipboardSupportFlag::SupportFile:
        task->dataAskBlockKey = dataAsk.block_key();
        break;
    case ClipboardSupportFlag::RichTextFormat:
        task->dataAskBlockKey = makeBlockKey(task->taskId, dataAsk.format_id());
        break;
    case ClipboardSupportFlag::SimpleText:
        break;
    }
    task->macDataCount = ClipboardProtocol::blockCount(macData->size());
    task->macData = std::move(macData);
    task->macType = macType;
    Log::verbose(
        "粘贴板-收到被控的dataAsk-创建任务-任务id:" + std::to_string(task->taskId) +
        "-blockKey:" + task->dataAskBlockKey.value_or("") + "-blockCount:" + std::to_string(task->macDataCount) +
        "-blockDataCount:" + std::to_string(task->macData->size()) + "-macType:" + std::string(rawValue(macType)));
    return task;
}

std::string ClipboardUploadCopyModel::makeBlockKey(uint32_t taskID, uint32_t formatID) {
    const auto seconds = int64_t(std::floor(Clock::current().wallTime()));
    return ClipboardProtocol::blockKey(taskID, formatID, seconds);
}
