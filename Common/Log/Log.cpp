#include "Common/Log/Log.h"

#include "Common/Log/LogFileManager.h"
#include "Common/Log/LogQueue.h"
#include "Common/Log/LogTextFormatter.h"
#include "Common/Log/RollingFileSink.h"
#include "Common/Log/SystemLogSink.h"
#include "Common/Tools/FilePathUtils.h"
#include "Platform/Clock.h"
#include "Platform/MainQueueDriver.h"
#include "Platform/PrivateFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <spdlog/logger.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kAllLevels = 0x1F;

std::atomic<uint32_t> gLevelMask{kAllLevels};

std::mutex gDirectoryMutex;
std::optional<fs::path> gLogsDirectory;

fs::path useLogsDirectory(const fs::path& folder) {
    std::lock_guard lock(gDirectoryMutex);
    gLogsDirectory = folder;
    // Log lines name accounts, devices and addresses.
    (void)PrivateFile::createFolder(folder);
    return folder;
}

// The dispatch clock, so lines and rolling follow the manual clock in tests.
double wallTime() {
    if (auto driver = currentMainQueueDriver())
        return driver->clock().wallTime();
    return Clock::system().wallTime();
}

spdlog::level::level_enum spdlogLevel(LogLevel level) {
    switch (level) {
    case LogLevel::error:
        return spdlog::level::err;
    case LogLevel::warning:
        return spdlog::level::warn;
    case LogLevel::info:
        return spdlog::level::info;
    case LogLevel::debug:
        return spdlog::level::debug;
    case LogLevel::verbose:
        return spdlog::level::trace;
    }
    return spdlog::level::off;
}

// The loggers behind the queue: one spdlog logger with the system-log and rolling-file sinks.
class LogEngine final : public LogQueue::Consumer {
public:
    explicit LogEngine(std::vector<spdlog::sink_ptr> sinks) : logger_("Velkor", sinks.begin(), sinks.end()) {
        logger_.set_level(spdlog::level::trace);
        logger_.flush_on(spdlog::level::off);
    }

    void write(const LogRecord& record) override {
        const std::string function =
            record.siteFunction ? LogTextFormatter::shortFunctionName(record.siteFunction) : record.function;
        const char* file = record.siteFile ? record.siteFile : record.file.c_str();
        // Rounded to the microsecond: a double of seconds since 1970 holds no more, and truncating its binary
        // expansion would turn .250 into .249.
        const auto time = std::chrono::system_clock::time_point(
            std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(wallTime())));
        logger_.log(time, spdlog::source_loc(file, static_cast<int>(record.line), function.c_str()),
                    spdlogLevel(record.level), spdlog::string_view_t(record.message.data(), record.message.size()));
    }

    void flush() override { logger_.flush(); }

private:
    spdlog::logger logger_;
};

bool passes(LogLevel level) {
    return (static_cast<uint32_t>(level) & gLevelMask.load(std::memory_order_relaxed)) != 0 &&
           LogQueue::shared().attached();
}

} // namespace

void Log::setup(LogSetup setup) {
    const fs::path folder = setup.logsDirectory.empty() ? logsDirectory() : useLogsDirectory(setup.logsDirectory);
    std::vector<spdlog::sink_ptr> sinks;
    if (setup.systemLog)
        sinks.push_back(std::make_shared<SystemLogSink>(std::move(setup.systemLog)));
    sinks.push_back(std::make_shared<RollingFileSink>(std::make_shared<LogFileManager>(folder)));
    gLevelMask.store(setup.levelMask);
    LogQueue::shared().setConsumer(std::make_shared<LogEngine>(std::move(sinks)));

    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit([] { LogQueue::shared().flush(); }); });
}

void Log::shutdown() {
    LogQueue::shared().setConsumer(nullptr);
    gLevelMask.store(kAllLevels);
}

void Log::flush() {
    LogQueue::shared().flush();
}

uint32_t Log::levelMask() {
    return gLevelMask.load();
}

void Log::write(LogLevel level, const LogMessage& message) {
    if (!passes(level))
        return;
    LogRecord record;
    record.level = level;
    record.line = message.where().line();
    record.siteFunction = message.where().function_name();
    record.siteFile = message.where().file_name();
    record.message.assign(message.text());
    LogQueue::shared().push(std::move(record), level == LogLevel::error);
}

void Log::write(LogLevel level, std::string_view message, std::string_view function, std::string_view file,
                unsigned line) {
    if (!passes(level))
        return;
    LogRecord record;
    record.level = level;
    record.line = line;
    record.function.assign(function);
    record.file.assign(file);
    record.message.assign(message);
    LogQueue::shared().push(std::move(record), level == LogLevel::error);
}

void Log::error(LogMessage message) {
    write(LogLevel::error, message);
}
void Log::warning(LogMessage message) {
    write(LogLevel::warning, message);
}
void Log::info(LogMessage message) {
    write(LogLevel::info, message);
}
void Log::debug(LogMessage message) {
    write(LogLevel::debug, message);
}
void Log::verbose(LogMessage message) {
    write(LogLevel::verbose, message);
}

void Log::error(std::string_view m, std::string_view f, std::string_view file, unsigned line) {
    write(LogLevel::error, m, f, file, line);
}
void Log::warning(std::string_view m, std::string_view f, std::string_view file, unsigned line) {
    write(LogLevel::warning, m, f, file, line);
}
void Log::info(std::string_view m, std::string_view f, std::string_view file, unsigned line) {
    write(LogLevel::info, m, f, file, line);
}
void Log::debug(std::string_view m, std::string_view f, std::string_view file, unsigned line) {
    write(LogLevel::debug, m, f, file, line);
}
void Log::verbose(std::string_view m, std::string_view f, std::string_view file, unsigned line) {
    write(LogLevel::verbose, m, f, file, line);
}

fs::path Log::logsDirectory() {
    {
        std::lock_guard lock(gDirectoryMutex);
        if (gLogsDirectory)
            return *gLogsDirectory;
    }
    return useLogsDirectory(FilePathUtils::programStateFolder() / "Logs");
}

std::vector<fs::path> Log::getLatestFiles(int count) {
    const fs::path folder = logsDirectory();
    struct Entry {
        fs::path path;
        fs::file_time_type created;
    };
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code statusError;
        // Follows links like the listing does; a vanished entry or a folder is left out.
        if (!fs::is_regular_file(it->path(), statusError))
            continue;
        // Linux does not reliably keep a birth time; a log or archive file is not written after the next one
        // is created, so its modification time orders the files the same way.
        const auto time = fs::last_write_time(it->path(), statusError);
        if (statusError)
            continue;
        entries.push_back({it->path(), time});
    }
    if (error) {
        Log::error("Error while enumerating files in directory " + folder.string() + ": " + error.message());
        return {};
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.created > b.created; });
    const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
    std::vector<fs::path> result;
    for (size_t i = 0; i < entries.size() && i < wanted; ++i)
        result.push_back(entries[i].path);
    return result;
}
