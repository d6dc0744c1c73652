/*
 * Gives each log test a running logger that writes to its own scratch folder and to a fake system
 * log, with helpers to list and read the files. SetUp starts logging and TearDown stops it, which
 * happens before the scratch member is destroyed, so the logger is finished with the folder first.
 */
#pragma once

#include "Common/Log/Log.h"
#include "Common/Log/LogFileManager.h"
#include "Platform/fake/FakeSystemLog.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Logging set up into a scratch Logs folder with a fake system log.
class LogTestFixture : public testing::Test {
protected:
    void SetUp() override { setUpLog(Log::kConfiguredLevelMask); }
    void TearDown() override { Log::shutdown(); }

    void setUpLog(uint32_t mask) {
        LogSetup setup;
        setup.logsDirectory = logs();
        setup.systemLog = systemLog;
        setup.levelMask = mask;
        Log::setup(setup);
    }

    [[nodiscard]] std::filesystem::path logs() const { return scratch / "Logs"; }

    // Log file names in the folder, oldest name first.
    [[nodiscard]] std::vector<std::string> logFileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(logs()))
            if (LogFileManager::isLogFile(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        // Zero-padded times sort by text as by date. A clash counter sorts before the plain name,
        // since a space is less than a dot.
        std::sort(names.begin(), names.end());
        return names;
    }

    [[nodiscard]] std::string logText(const std::string& name) const { return ScratchFolder::read(logs() / name); }

    ScratchFolder scratch;
    std::shared_ptr<FakeSystemLog> systemLog = std::make_shared<FakeSystemLog>();
};
