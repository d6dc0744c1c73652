#pragma once

#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferType.h"

#include <cstdint>
#include <string>
#include <vector>

// What an operation tells the window about itself when it ends, pauses or fails.
struct FileTransferResultInfo {
    uint64_t transferredBytes = 0;
    uint64_t totalBytes = 0;
    FileTransferType operationType = FileTransferType::upload;
    // Seconds since the transfer started.
    double duration = 0;
    bool operationIsCancelled = false;
    bool operationInQueueWait = false;
    std::string targetUrl;
    std::string folderName;
    // Links inside a sent folder that were not followed: they name what lies outside it, or loop.
    std::vector<std::string> leftOut;
};
