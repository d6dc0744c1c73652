#pragma once

#include "AppDelegate/CrashReporting.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

// The program's own crash reporter. A fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP) writes a report
// (the signal, the stack and what the scope names) into its folder, then passes the signal on to whatever handled
// it before; the next start logs every report left there and removes it. Nothing is sent anywhere.
class CrashReporter final : public CrashReporting {
public:
    static constexpr const char* kReportPrefix = "crash-";
    static constexpr const char* kReportSuffix = ".txt";

    explicit CrashReporter(std::filesystem::path folder);
    ~CrashReporter() override;
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // Logs and removes the reports of earlier runs, then catches faults for the rest of the process.
    void start(const CrashReporterOptions& options, const CrashScope& scope) override;
    void setUser(const std::optional<std::string>& userID) override;

    // Logs every report in the folder at error level and removes it; the number logged.
    size_t logPendingReports();

    // What the fault handler does, for the reporter that started last; async-signal-safe.
    static bool writeReport(int signal) noexcept;

    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::optional<CrashReporterOptions> options_;
    CrashScope scope_;
};
