#pragma once

#include "Common/Clipboard/Operation/ClipboardOperationType.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The record of one pasted remote file copy (a paste task).
struct ClipboardFileReceiveCopyTaskData {
    std::optional<std::string> deviceId;
    uint32_t taskId = 0;
    uint32_t segmentCount = 0;
    bool isMatch = false;
    std::optional<std::string> emptyFileName;
    std::optional<std::string> emptyFileUrl;
    int64_t receiveDataCount = 0;
    int64_t totalDataCount = 0;
    std::optional<std::vector<std::string>> userSelectFilesUrl;
    std::optional<std::vector<std::string>> userSelectFilesName;
    std::optional<std::string> userPasteEmptyFileUrl;
    std::optional<std::string> userPasteUrl;
    double taskStartTime = 0;
    bool userHasPaste = false;
    bool taskIsStart = false;
    ClipboardFileReceiveCopyState result = ClipboardFileReceiveCopyState::unknow;
};
