// The engine's reports and requests. Reports arrive on engine threads and are carried to the main queue; requests
// and answers go out on the caller's thread through the window's connection.

#include "Common/Log/Log.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferOperation.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferConnectManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferConnectModel/FileTransferStreamerModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Resources/LocalizedTable.h"

#include <algorithm>
#include <limits>

namespace {

constexpr uint64_t kLargestSize = uint64_t(std::numeric_limits<int64_t>::max());

} // namespace

Promise<FileTransferViewModel::ConflictChoices>
FileTransferViewModel::transferFileConflict(const std::vector<FileTransferGrouInfo>& tasks) {
    auto [promise, resolver] = Promise<ConflictChoices>::pending();
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    DispatchQueue::main().async([weak, tasks, resolver] {
        auto self = weak.lock();
        if (!self) {
            resolver.fulfill({});
            return;
        }
        self->handleFileConflict(tasks).pipe(resolver);
    });
    return promise;
}

Promise<VexoPb_RpcResponse>
FileTransferViewModel::sendFileTransferRequest(VexoPb_RpcRequest request,
                                               std::optional<SentProtoBufMessageChannel> channel,
                                               std::function<void(int)> channelResult) {
    auto view = controller();
    auto connection = view ? view->connectManager() : nullptr;
    // Nothing could ever answer: the task hears it at once instead of waiting for good.
    if (!connection)
        return Promise<VexoPb_RpcResponse>::rejected(
            Error("FileTransferWindow", FileTransferOperation::kRequestFailed, "no window or connection"));
    return connection->controlStreamerModel().sendFileTransferRequest(std::move(request), channel,
                                                                      std::move(channelResult));
}

void FileTransferViewModel::sendFileTransferResponse(const VexoPb_RpcResponse& response) {
    auto view = controller();
    if (auto connection = view ? view->connectManager() : nullptr)
        connection->controlStreamerModel().sendFileTransferResponse(response);
}

std::optional<VexoPb_FeatureFlag> FileTransferViewModel::peerFeatureList() {
    auto view = controller();
    auto connection = view ? view->connectManager() : nullptr;
    return connection ? connection->serverFeatureList() : std::nullopt;
}

void FileTransferViewModel::waitingTaskPaused(int64_t index, bool isAuto) {
    onMain([index, isAuto](FileTransferViewModel& self) { self.updateStatusItemPaused(index, {}, isAuto); });
}

void FileTransferViewModel::transferPaused(int64_t index, const FileTransferResultInfo& info, bool isAuto) {
    onMain([index, info, isAuto](FileTransferViewModel& self) { self.updateStatusItemPaused(index, info, isAuto); });
}

bool FileTransferViewModel::updateTaskTotalBytes(const std::shared_ptr<FileTransferTaskInfoModel>& info) {
    const int64_t index = info->transferIndex;
    const uint64_t total = info->totalBytes;
    onMain([index, total](FileTransferViewModel& self) {
        auto* row = self.findStatusItem(index);
        if (!row)
            return;
        row->totalByte = total;
        if (total <= kLargestSize)
            row->size = int64_t(total);
    });
    return true;
}

void FileTransferViewModel::updateTaskFileInfos(const std::shared_ptr<FileTransferTaskInfoModel>& info) {
    const int64_t index = info->transferIndex;
    if (!info->files)
        return;
    // Built on the caller's thread: an upload reports from its own queue, and a folder's list may hold 100,000
    // entries that the main queue should only take over.
    auto list = std::make_shared<std::vector<std::shared_ptr<FileTransferGroupFileInfo>>>();
    list->reserve(info->files->size());
    for (const auto& file : *info->files) {
        auto entry = std::make_shared<FileTransferGroupFileInfo>(file.url, file.localUrl);
        entry->relPath = file.fileInfo.rel_path();
        entry->size = file.fileInfo.size();
        entry->modifiedTime = file.fileInfo.modified_time();
        list->push_back(std::move(entry));
    }
    onMain([index, list](FileTransferViewModel& self) {
        auto* row = self.findStatusItem(index);
        if (!row)
            return;
        row->fileInfos = std::move(*list);
        // A process killed from here on resumes from this list, not from the start under a second name.
        self.saveStatusChange();
    });
}

void FileTransferViewModel::transferProgress(int64_t index, uint64_t transferredBytes, float progress, float speed,
                                             double remainingTime) {
    onMain([=](FileTransferViewModel& self) {
        self.updateStatusItemProgress(index, transferredBytes, progress, speed, remainingTime);
    });
}

void FileTransferViewModel::transferCompleted(int64_t index, const std::string& url,
                                              const FileTransferResultInfo& info) {
    onMain([index, url, info](FileTransferViewModel& self) { self.updateStatusItemCompleted(index, url, info); });
}

void FileTransferViewModel::transferFailed(int64_t index, const Error& error, const FileTransferResultInfo& info) {
    onMain([index, error, info](FileTransferViewModel& self) {
        const std::string head = "文件传输-任务失败-" + std::to_string(index);
        const std::string what = error.domain() + " " + std::to_string(error.code());
        switch (error.code()) {
        case FileTransferOperation::kStopped:
            Log::error(head + "-强制结束-" + what);
            return;
        case FileTransferOperation::kInterrupted:
            Log::error(head + "-程序原因自动暂停-" + what);
            return;
        case FileTransferOperation::kRequestFailed:
            Log::error(head + "-超时-" + what);
            self.updateStatusItemPaused(index, {}, false);
            return;
        default:
            Log::error(head + "-错误原因-" + what);
            self.updateStatusItemFailed(index, error, info);
        }
    });
}

void FileTransferViewModel::transferFileProgressDetail(int64_t index, const FileTransferOperationFileInfo& fileInfo,
                                                       const std::optional<std::string>& local,
                                                       FileTransferGroupFileStatus status) {
    const std::string relPath = fileInfo.fileInfo.rel_path();
    onMain([index, relPath, local, status](FileTransferViewModel& self) {
        auto* row = self.findStatusItem(index);
        if (!row)
            return;
        if (!row->fileInfos) {
            Log::debug("文件传输-文件进度-无文件列表-" + std::to_string(index));
            return;
        }
        auto& files = *row->fileInfos;
        const auto found = std::find_if(files.begin(), files.end(),
                                        [&](const auto& entry) { return entry && entry->relPath == relPath; });
        if (found == files.end()) {
            Log::debug("文件传输-文件进度-无此文件-" + relPath);
            return;
        }
        // A stored list may still be on its way to the disk with this entry in it: the entry is replaced, never
        // changed in place.
        const auto changed = [&](const auto& change) {
            auto entry = std::make_shared<FileTransferGroupFileInfo>(**found);
            change(*entry);
            *found = std::move(entry);
        };
        using Kind = FileTransferGroupFileStatus::Kind;
        switch (status.kind) {
        case Kind::transferring:
            changed([&](FileTransferGroupFileInfo& entry) { entry.resumePoint = status.offset; });
            row->currentFile = *found;
            return;
        case Kind::unowned:
            if (local)
                changed([&](FileTransferGroupFileInfo& entry) { entry.localUrl = *local; });
            row->currentFile = *found;
            // The partial file's name is what a resume after a crash needs to find it.
            if (local && row->transferType == FileTransferListType::remote)
                self.saveResumeInfo();
            return;
        case Kind::paused:
            return;
        case Kind::failed:
            row->totalByte = 0;
            row->lastTransferedByte = 0;
            row->currentFile = nullptr;
            row->fileInfos = std::nullopt;
            return;
        case Kind::completed:
            files.erase(found);
            row->currentFile = nullptr;
            if (files.empty())
                row->fileInfos = std::nullopt;
            self.saveResumeInfo();
            return;
        }
    });
}

void FileTransferViewModel::transferFileDeleted(FileTransferType type, int64_t, const std::string&) {
    if (type != FileTransferType::download)
        return;
    onMain([](FileTransferViewModel& self) { self.refreshLocalTable(); });
}

void FileTransferViewModel::transferSizeIndicator(int64_t index, uint64_t size) {
    onMain([index, size](FileTransferViewModel& self) {
        auto* row = self.findStatusItem(index);
        if (!row)
            return;
        const double now = Clock::current().now();
        const auto last = self.lastIndicatorExecutionTime.find(index);
        if (last != self.lastIndicatorExecutionTime.end() && now - last->second < self.indicatorSamplingInterval)
            return;
        self.lastIndicatorExecutionTime[index] = now;
        Log::debug("文件传输-文件夹大小-" + std::to_string(index) + "-" + std::to_string(size));
        if (row->status.state == FileTransferStatusModel::Case::wait && size <= kLargestSize) {
            row->status = FileTransferStatusModel::wait(true);
            row->size = int64_t(size);
        }
    });
}

void FileTransferViewModel::showTransferStartToast() {
    onMain([](FileTransferViewModel& self) { self.toast("FileTrans.start"); });
}
