#pragma once

#include <cstdint>
#include <string>

// One progress record of a paste task, as its progress window shows it.
struct ClipboardFileReceiveCopyTaskProcessData {
    uint32_t taskId = 0;
    std::string receiveDataCount;
    std::string totalDataCount;
    std::string leftTime;
    std::string copyFileName;
    std::string copyPath;
    double process = 0;
};
