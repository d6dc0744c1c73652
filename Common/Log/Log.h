#pragma once

#include "Common/Log/LogLevel.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

class SystemLog;

// A message text together with the place that logs it. Made implicitly from the text at the call site, so
// `Log::info("…")` records the caller's function, file and line.
class LogMessage final {
public:
    LogMessage(const char* text, std::source_location where = std::source_location::current())
        : text_(text ? std::string_view(text) : std::string_view()), where_(where) {}
    LogMessage(std::string_view text, std::source_location where = std::source_location::current())
        : text_(text), where_(where) {}
    LogMessage(const std::string& text, std::source_location where = std::source_location::current())
        : text_(text), where_(where) {}
    // An absent message is logged as the empty text.
    LogMessage(const std::optional<std::string>& text, std::source_location where = std::source_location::current())
        : text_(text ? std::string_view(*text) : std::string_view()), where_(where) {}

    [[nodiscard]] std::string_view text() const { return text_; }
    [[nodiscard]] const std::source_location& where() const { return where_; }

private:
    // Only valid during the logging call; the facade copies what it keeps.
    std::string_view text_;
    std::source_location where_;
};

struct LogSetup {
    // Empty: Log::logsDirectory().
    std::filesystem::path logsDirectory;
    // Null: no system-log side.
    std::shared_ptr<SystemLog> systemLog;
    uint32_t levelMask = 7;
};

// The logging facade. Lines go to the system log and to rolling files in the Logs folder. Error lines are
// written before the call returns; the other levels are queued and written in order on the logging thread.
class Log final {
public:
    Log() = delete;

    // The configured level: error, warning and info.
    static constexpr uint32_t kConfiguredLevelMask = 7;

    // Sets the level mask and attaches the loggers. Until it runs nothing is written anywhere.
    static void setup(LogSetup setup = {});
    // Writes what is queued and detaches the loggers.
    static void shutdown();
    // Returns once every line logged before the call is written (before log files are read or the process ends).
    static void flush();

    static void error(LogMessage message);
    static void warning(LogMessage message);
    static void info(LogMessage message);
    static void debug(LogMessage message);
    static void verbose(LogMessage message);

    // The same with the calling site given by hand (bridges from other languages, tests).
    static void error(std::string_view message, std::string_view function, std::string_view file, unsigned line);
    static void warning(std::string_view message, std::string_view function, std::string_view file, unsigned line);
    static void info(std::string_view message, std::string_view function, std::string_view file, unsigned line);
    static void debug(std::string_view message, std::string_view function, std::string_view file, unsigned line);
    static void verbose(std::string_view message, std::string_view function, std::string_view file, unsigned line);

    [[nodiscard]] static uint32_t levelMask();

    // <program folder in Application Support>/Logs, created the first time it is asked for.
    [[nodiscard]] static std::filesystem::path logsDirectory();
    // The `count` newest regular files of the Logs folder, newest first; sub-folders are left out.
    [[nodiscard]] static std::vector<std::filesystem::path> getLatestFiles(int count);

private:
    static void write(LogLevel level, const LogMessage& message);
    static void write(LogLevel level, std::string_view message, std::string_view function, std::string_view file,
                      unsigned line);
};
