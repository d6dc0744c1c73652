// What a window keeps when it closes, and the tasks it gives back at the next window of the device.

#include "Common/Log/Log.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"

void FileTransferViewModel::saveStatusData() {
    const auto device = deviceId();
    if (!device || !store)
        return;
    Log::debug("文件传输-保存任务-" + std::to_string(statusFileDataSource.size()));
    // Written off the main thread: a row start, pause, end or removal stores the list as well.
    store->saveModelsInBackground(statusFileDataSource, std::nullopt, *device);
}

void FileTransferViewModel::keepStatusListWhenCloseWindow() {
    saveStatusData();
    statusListKeptAtClose_ = true;
}

void FileTransferViewModel::saveStatusChange() {
    // A batch (retry all, a send of many files) changes many rows in one turn of the main queue: the list is
    // encoded once for all of them, when the turn ends.
    if (statusSavePending_)
        return;
    statusSavePending_ = true;
    std::weak_ptr<FileTransferViewModel> weak = weak_from_this();
    DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->statusSavePending_ = false;
        // The list a closing window stored is the one the next window resumes: what its close then cancels or
        // pauses stays stored as it was.
        if (!self->statusListKeptAtClose_)
            self->saveStatusData();
    });
}

void FileTransferViewModel::saveResumeInfo() {
    // A folder of many small files starts a file many times a second: the list is stored at most once a second
    // then, the rest by the refresh tick.
    const double now = Clock::current().now();
    if (lastResumeInfoSave_ && now - *lastResumeInfoSave_ < 1.0) {
        resumeInfoUnsaved_ = true;
        return;
    }
    lastResumeInfoSave_ = now;
    resumeInfoUnsaved_ = false;
    saveStatusChange();
}

void FileTransferViewModel::flushResumeInfo() {
    if (!resumeInfoUnsaved_)
        return;
    resumeInfoUnsaved_ = false;
    lastResumeInfoSave_ = Clock::current().now();
    saveStatusChange();
}

void FileTransferViewModel::keepStatusListRatioWhenCloseWindow() {
    const auto device = deviceId();
    auto view = controller();
    if (!device || !view)
        return;
    const auto ratio = view->statusListRatio();
    if (!ratio)
        return;
    KeyValueStorageManager::shared().fileTransHeightRatio.modify(
        [&](std::map<std::string, double>& ratios) { ratios[*device] = *ratio; });
}

void FileTransferViewModel::restoreTransferTasks() {
    const auto device = deviceId();
    if (!device || !store)
        return;
    auto records = store->getModels<FileTransferStatusListModel>(std::nullopt, *device);
    for (auto& record : records)
        record.status = record.status.restored();
    statusFileDataSource = std::move(records);
    startAllItem(true);
}
