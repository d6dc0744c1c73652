/*
 * Appends formatted lines to one open file, settling which file that is before each write. The
 * first line may resume the newest existing file; later lines keep the open one or roll to
 * another. file_, path_, created_ and size_ are set together when a file opens, and size_ then
 * grows by the bytes written, so the disk is not asked again.
 */
#include "Common/Log/RollingFileSink.h"

#include "Common/Log/LogTextFormatter.h"

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

RollingFileSink::RollingFileSink(std::shared_ptr<LogFileManager> manager, uint64_t maximumFileSize,
                                 double rollingFrequency)
    : manager_(std::move(manager)), maximumFileSize_(maximumFileSize), rollingFrequency_(rollingFrequency) {
    set_formatter_(std::make_unique<LogTextFormatter>());
}

RollingFileSink::~RollingFileSink() {
    close();
}

void RollingFileSink::sink_it_(const spdlog::details::log_msg& message) {
    const double now = std::chrono::duration<double>(message.time.time_since_epoch()).count();
    if (!ensureFile(now))
        return;
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    const size_t written = std::fwrite(line.data(), 1, line.size(), file_);
    // After a short write only the bytes fwrite took are counted.
    size_ += written;
}

void RollingFileSink::flush_() {
    if (file_)
        std::fflush(file_);
}

bool RollingFileSink::ensureFile(double now) {
    if (!started_) {
        started_ = true;
        if (resumeNewest(now))
            return true;
        return startNewFile(now);
    }
    // The limits are tested before the write and the coming line's length is not added, so a file
    // holding 5242879 bytes under the default limit still takes one whole line. A null file_ after
    // a failed open falls through, and the next line tries a new file again.
    if (file_ && size_ < maximumFileSize_ && now - created_ < rollingFrequency_)
        return true;
    close();
    return startNewFile(now);
}

bool RollingFileSink::resumeNewest(double now) {
    const auto infos = manager_->sortedLogFileInfos();
    if (infos.empty())
        return false;
    const auto& newest = infos.front();
    // The front entry is taken as the newest. Reaching either limit exactly already rules it out,
    // as in ensureFile.
    if (newest.size >= maximumFileSize_ || now - newest.creationTime >= rollingFrequency_)
        return false;
    file_ = std::fopen(newest.path.c_str(), "ae");
    if (!file_)
        return false;
    // A file an older build left readable to others becomes private before it gets more lines.
    ::fchmod(::fileno(file_), 0600);
    path_ = newest.path;
    created_ = newest.creationTime;
    size_ = newest.size;
    return true;
}

bool RollingFileSink::startNewFile(double now) {
    auto path = manager_->createNewLogFile(now);
    if (!path)
        return false;
    file_ = std::fopen(path->c_str(), "ae");
    if (!file_)
        return false;
    path_ = *path;
    created_ = now;
    size_ = 0;
    manager_->deleteOldLogFiles(path_);
    return true;
}

void RollingFileSink::close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}
