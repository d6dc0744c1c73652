#include "Common/Clipboard/Model/ClipboardFileUploadCopyModel.h"

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Proto/ClipboardProtocol.h"

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

std::optional<uint32_t> ClipboardFileUploadCopyModel::getAllFile(uint32_t taskID,
                                                                 const std::vector<std::string>& fileUrl) {
    if (hasTask(taskID)) {
        Log::verbose("粘贴板-读取本地数据-" + std::to_string(taskID) + "-本地已经有类似的数据，直接返回-");
        return getSegmentCount(taskID);
    }
    auto task = std::make_shared<ClipboardTaskFileUlrData>();
    size_t count = 0;
    for (const auto& url : fileUrl) {
        const auto path = FileTransferFileUntil::filePath(url);
        if (!path)
            continue;
        std::optional<std::string> folder;
        std::vector<fs::path> files;
        if (FileTransferFileUntil::isDirectory(*path)) {
            folder = path->filename().string();
            files = FileTransferFileUntil::getAllFiles(*path);
        } else {
            files.push_back(*path);
        }
        count += files.size();
        if (count > kMaxDescriptors) {
            Log::verbose("粘贴板-读取本地数据-文件太多-" + std::to_string(taskID));
            return std::nullopt;
        }
        for (const auto& file : files) {
            auto item = std::make_shared<ClipboardTaskFileUlrItemData>();
            item->url = file.string();
            if (folder) {
                item->folder = folder;
                // Below the copied folder, to rebuild its tree on the other side.
                item->file = (fs::path(*folder) / file.lexically_relative(*path)).generic_string();
            } else {
                item->file = file.filename().string();
            }
            task->allUrlList.append(std::move(item));
        }
    }
    if (task->allUrlList.count() < 1)
        return std::nullopt;
    allTaskUrls.set(taskID, task);
    Log::verbose("粘贴板-读取本地数据-" + std::to_string(taskID) + "-本地开始计算");
    return getSegmentCount(taskID);
}

std::optional<uint32_t> ClipboardFileUploadCopyModel::getSegmentCount(uint32_t taskID) const {
    const auto urls = getTaskFileUrls(taskID);
    if (!urls)
        return std::nullopt;
    return ClipboardProtocol::segmentCount(urls->size());
}

std::optional<std::vector<std::string>> ClipboardFileUploadCopyModel::getTaskFileUrls(uint32_t taskID) const {
    const auto items = getTaskItems(taskID);
    if (!items)
        return std::nullopt;
    std::vector<std::string> urls;
    for (const auto& item : *items) {
        if (item->url)
            urls.push_back(*item->url);
    }
    if (urls.empty())
        return std::nullopt;
    return urls;
}

std::optional<std::vector<std::shared_ptr<ClipboardTaskFileUlrItemData>>>
ClipboardFileUploadCopyModel::getTaskItems(uint32_t taskID) const {
    const auto task = allTaskUrls.get(taskID);
    if (!task || !*task)
        return std::nullopt;
    auto items = (*task)->allUrlList.snapshot();
    if (items.empty())
        return std::nullopt;
    return items;
}

std::optional<VexoPb_ClipboardFileDescriptorSegment>
ClipboardFileUploadCopyModel::getFileDescriptorSegment(uint32_t taskID, uint32_t segmentIndex) {
    const auto items = getTaskItems(taskID);
    const auto count = getSegmentCount(taskID);
    if (!items || !count || segmentIndex >= *count)
        return std::nullopt;
    VexoPb_ClipboardFileDescriptorSegment segment;
    segment.set_task_id(taskID);
    segment.set_segment_id(segmentIndex);
    const auto [first, last] = ClipboardProtocol::segmentRange(items->size(), segmentIndex);
    for (size_t index = first; index < last; ++index) {
        const auto& item = (*items)[index];
        if (!item->url)
            continue;
        const auto detail = FileTransferFileUntil::getFileDetailInfo(*item->url);
        const bool folder = FileTransferFileUntil::isDirectory(*item->url);
        auto* descriptor = segment.add_file_descs();
        descriptor->set_file_name(item->file);
        descriptor->set_file_attributes(folder ? ClipboardProtocol::kFolderAttributes
                                               : ClipboardProtocol::kFileAttributes);
        // A date before 1970 does not fit the field: it goes as 0.
        const double seconds = detail.modificationTime.value_or(0);
        descriptor->set_last_write_time(seconds > 0 ? uint64_t(std::floor(seconds)) : 0);
        descriptor->set_file_size(detail.size.value_or(0));
        Log::verbose("粘贴板-创建DescriptorSegment-item-:" + *item->url + "-folderName:" + item->folder.value_or("") +
                     "-fileName:" + item->file + "-fileSize:" + std::to_string(descriptor->file_size()) +
                     "-lastWriteTime:" + std::to_string(descriptor->last_write_time()) +
                     "-fileAttributes:" + std::to_string(descriptor->file_attributes()));
    }
    return segment;
}

Promise<std::shared_ptr<const ClipboardOperationTaskData>>
ClipboardFileUploadCopyModel::getFileContents(const VexoPb_ClipboardFileContentsRequest& request) {
    using Answer = std::shared_ptr<const ClipboardOperationTaskData>;
    if (request.flags() == ClipboardProtocol::kRefusedContentsFlags || request.requested_len() > kMaxRequestedLength)
        return Promise<Answer>::fulfilled(nullptr);
    const auto urls = getTaskFileUrls(request.task_id());
    if (!urls || request.list_index() >= urls->size())
        return Promise<Answer>::fulfilled(nullptr);
    auto [promise, resolver] = Promise<Answer>::pending();
    const uint32_t taskId = request.task_id();
    fileHelper.readFileChunk((*urls)[request.list_index()], request)
        .observe([resolver, taskId](const Promise<std::string>::Result& result) {
            if (result.index() == 1) {
                resolver.reject(std::get<1>(result));
                return;
            }
            auto task = std::make_shared<ClipboardOperationTaskData>();
            task->operationType = ClipboardOperationType::uploadCopyFile;
            task->taskId = taskId;
            task->fileData = std::get<0>(result);
            resolver.fulfill(std::move(task));
        });
    return promise;
}
