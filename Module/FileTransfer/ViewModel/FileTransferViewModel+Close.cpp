// What a window keeps when it closes, and the tasks it gives back at the next window of the device.

#include "Common/Log/Log.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/ViewModel/FileTransferWindowSeam.h"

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
    // The list a closing window stored is the one the next window resumes: what its close then cancels or pauses
    // stays stored as it was.
    if (!statusListKeptAtClose_)
        saveStatusData();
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
