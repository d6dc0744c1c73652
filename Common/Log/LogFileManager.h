#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names, recognises, creates and prunes the log files of one folder. A log file is named "VelkorMac", its
// creation time as "_yyyy-MM-dd_HH:mm:ss" (local time) and ".log"; a clash adds " 2", " 3"… before ".log".
// Nothing else in the folder (the engine's folders, archives) is ever touched.
class LogFileManager final {
public:
    struct LogFileInfo {
        std::filesystem::path path;
        // Seconds since 1970 as the name gives them (the file's modification time for a name without one).
        double creationTime = 0;
        // The clash counter of the name: 1 for none, 2 for " 2"…
        int counter = 1;
        uint64_t size = 0;
    };

    static constexpr size_t kDefaultMaximumNumberOfLogFiles = 50;
    static constexpr uint64_t kDefaultLogFilesDiskQuota = 20 * 1024 * 1024;

    explicit LogFileManager(std::filesystem::path logsDirectory,
                            size_t maximumNumberOfLogFiles = kDefaultMaximumNumberOfLogFiles,
                            uint64_t logFilesDiskQuota = kDefaultLogFilesDiskQuota);

    [[nodiscard]] const std::filesystem::path& logsDirectory() const { return logsDirectory_; }
    [[nodiscard]] size_t maximumNumberOfLogFiles() const { return maximumNumberOfLogFiles_; }
    [[nodiscard]] uint64_t logFilesDiskQuota() const { return logFilesDiskQuota_; }

    // The name of a file created at the given time (seconds since 1970), without a clash counter.
    [[nodiscard]] static std::string newLogFileName(double creationTime);
    [[nodiscard]] static bool isLogFile(std::string_view fileName);
    // The creation time and clash counter a log file's name carries.
    [[nodiscard]] static std::optional<std::pair<double, int>> parseLogFileName(std::string_view fileName);

    // The log files of the folder, newest first.
    [[nodiscard]] std::vector<LogFileInfo> sortedLogFileInfos() const;

    // Creates an empty file under a fresh name (a clash moves on to the next counter). Gives up after 5 failures
    // of any other kind.
    [[nodiscard]] std::optional<std::filesystem::path> createNewLogFile(double creationTime) const;

    // Counting from the newest file (`current` first, whatever its name), keeps files while their count stays
    // within the maximum and their running size within the quota, and deletes the older ones.
    void deleteOldLogFiles(const std::filesystem::path& current) const;

private:
    std::filesystem::path logsDirectory_;
    size_t maximumNumberOfLogFiles_;
    uint64_t logFilesDiskQuota_;
};
