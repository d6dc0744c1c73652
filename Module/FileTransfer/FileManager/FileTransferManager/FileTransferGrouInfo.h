#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileConflictHandle.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferOperationFileInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One task as the window hands it to the engine; copied into the waiting list and into the operation.
struct FileTransferGrouInfo {
    // The task's identifier in the window, carried by every engine callback.
    int64_t transferIndex = 0;
    std::string uuidString;
    // The window creates tasks with it empty; the operation keeps its own folder name.
    std::string floderName;
    // The local item of an upload, the remote item of a download.
    std::string url;
    uint64_t resumPoint = 0;
    // Absent for a new task.
    std::optional<std::vector<FileTransferOperationFileInfo>> fileInfos;
    // 0 while unknown.
    uint64_t totalBytes = 0;
    // Moved before the current run: the resume base of the speed.
    uint64_t transferedBytes = 0;
    // Absent when nobody was asked.
    std::optional<FileTransferFileConflictHandle> conflictStrategy;
    // Set by the window; the task queue does not consult it.
    int64_t queuePriority = 0;
    std::optional<std::string> uploadTargetPath;
    std::optional<std::string> localDocumentsPath;
};
