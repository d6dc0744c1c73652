#pragma once

#include "Common/Log/LogFileManager.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

// The rolling file logger: lines go into the newest log file until it reaches its size limit or its age limit,
// then into a new one, after which old files are pruned. Time comes from each line's time stamp, so rolling
// follows whatever clock stamped the lines. Written from the logging thread only.
class RollingFileSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    static constexpr uint64_t kDefaultMaximumFileSize = 5 * 1024 * 1024;
    static constexpr double kDefaultRollingFrequency = 86400;

    explicit RollingFileSink(std::shared_ptr<LogFileManager> manager,
                             uint64_t maximumFileSize = kDefaultMaximumFileSize,
                             double rollingFrequency = kDefaultRollingFrequency);
    ~RollingFileSink() override;

    [[nodiscard]] const std::filesystem::path& currentFile() const { return path_; }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override;

private:
    // False when no file could be had: the line is lost.
    bool ensureFile(double now);
    bool resumeNewest(double now);
    bool startNewFile(double now);
    void close();

    std::shared_ptr<LogFileManager> manager_;
    uint64_t maximumFileSize_;
    double rollingFrequency_;
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    double created_ = 0;
    uint64_t size_ = 0;
    bool started_ = false;
};
