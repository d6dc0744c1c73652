#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct CrashReporterOptions {
    std::string dsn;
    bool debug = false;
    std::string environment = "production";
    double tracesSampleRate = 0.01;
    bool enableAutoPerformanceTracing = true;
};

// What every report of this run carries besides the fault itself.
struct CrashScope {
    std::vector<std::filesystem::path> attachments;
    std::map<std::string, std::string> tags;
    std::optional<std::string> userID;
};

// The crash reporter as the launch starts it.
class CrashReporting {
public:
    virtual ~CrashReporting() = default;
    virtual void start(const CrashReporterOptions& options, const CrashScope& scope) = 0;
    // The user later reports name; nothing after a sign-out.
    virtual void setUser(const std::optional<std::string>& userID) = 0;
};
