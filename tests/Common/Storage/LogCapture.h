#pragma once

#include "Common/Log/Log.h"
#include "Platform/fake/FakeSystemLog.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Logging at every level into a scratch folder, with the lines kept for the test to read.
class LogCapture final {
public:
    LogCapture() {
        LogSetup setup;
        setup.logsDirectory = scratch_ / "Logs";
        setup.systemLog = systemLog_;
        setup.levelMask = 0x1F;
        Log::setup(setup);
    }
    ~LogCapture() { Log::shutdown(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<std::string> lines() const {
        Log::flush();
        return systemLog_->messages();
    }
    // Lines that hold `text`.
    [[nodiscard]] std::vector<std::string> matching(const std::string& text) const {
        std::vector<std::string> found;
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

private:
    ScratchFolder scratch_;
    std::shared_ptr<FakeSystemLog> systemLog_ = std::make_shared<FakeSystemLog>();
};
