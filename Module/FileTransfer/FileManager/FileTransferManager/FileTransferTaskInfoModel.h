#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferOperationFileInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The progress record of a running task, shared (by std::shared_ptr) by the operation and the window. A snapshot:
// later changes of the operation reach it only where the operation copies them over.
struct FileTransferTaskInfoModel {
    int64_t transferIndex = 0;
    std::string url;
    std::optional<std::vector<FileTransferOperationFileInfo>> files;
    uint64_t totalBytes = 0;
    uint64_t transferedBytes = 0;
    std::string floderName;
};
