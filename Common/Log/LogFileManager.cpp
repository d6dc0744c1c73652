#include "Common/Log/LogFileManager.h"

#include "Platform/PrivateFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "VelkorMac";
constexpr std::string_view kExtension = ".log";
constexpr int kMaximumCreationFailures = 5;
// Far beyond any real clash; only guards against a folder that reports every name as taken.
constexpr int kMaximumCounter = 10000;

bool readInt(std::string_view text, size_t position, size_t length, int& value) {
    if (position + length > text.size())
        return false;
    const char* first = text.data() + position;
    const char* last = first + length;
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::from_chars(first, last, value).ec == std::errc();
}

std::string withCounter(const std::string& name, int counter) {
    if (counter <= 1)
        return name;
    return name.substr(0, name.size() - kExtension.size()) + " " + std::to_string(counter) + std::string(kExtension);
}

double modificationTime(const fs::path& path) {
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error)
        return 0;
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration<double>(system.time_since_epoch()).count();
}

} // namespace

LogFileManager::LogFileManager(fs::path logsDirectory, size_t maximumNumberOfLogFiles, uint64_t logFilesDiskQuota)
    : logsDirectory_(std::move(logsDirectory)), maximumNumberOfLogFiles_(maximumNumberOfLogFiles),
      logFilesDiskQuota_(logFilesDiskQuota) {}

std::string LogFileManager::newLogFileName(double creationTime) {
    const std::time_t second = static_cast<std::time_t>(std::floor(creationTime));
    std::tm local{};
    localtime_r(&second, &local);
    char stamp[80];
    std::snprintf(stamp, sizeof(stamp), "_%04d-%02d-%02d_%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(kPrefix) + stamp + std::string(kExtension);
}

bool LogFileManager::isLogFile(std::string_view fileName) {
    return fileName.size() >= kPrefix.size() + kExtension.size() && fileName.starts_with(kPrefix) &&
           fileName.ends_with(kExtension);
}

std::optional<std::pair<double, int>> LogFileManager::parseLogFileName(std::string_view name) {
    // VelkorMac_yyyy-MM-dd_HH:mm:ss[ N].log
    if (!isLogFile(name))
        return std::nullopt;
    const size_t at = kPrefix.size();
    std::tm local{};
    int year = 0, month = 0;
    if (name.size() < at + 20 || name[at] != '_' || name[at + 5] != '-' || name[at + 8] != '-' ||
        name[at + 11] != '_' || name[at + 14] != ':' || name[at + 17] != ':')
        return std::nullopt;
    if (!readInt(name, at + 1, 4, year) || !readInt(name, at + 6, 2, month) ||
        !readInt(name, at + 9, 2, local.tm_mday) || !readInt(name, at + 12, 2, local.tm_hour) ||
        !readInt(name, at + 15, 2, local.tm_min) || !readInt(name, at + 18, 2, local.tm_sec))
        return std::nullopt;
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_isdst = -1;

    int counter = 1;
    const std::string_view rest = name.substr(at + 20, name.size() - at - 20 - kExtension.size());
    if (!rest.empty()) {
        if (rest.size() < 2 || rest[0] != ' ' || !readInt(rest, 1, rest.size() - 1, counter))
            return std::nullopt;
    }
    const std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1))
        return std::nullopt;
    return std::make_pair(static_cast<double>(time), counter);
}

std::vector<LogFileManager::LogFileInfo> LogFileManager::sortedLogFileInfos() const {
    std::vector<LogFileInfo> infos;
    std::error_code error;
    for (fs::directory_iterator it(logsDirectory_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statusError;
        if (!isLogFile(name) || !it->is_regular_file(statusError))
            continue;
        LogFileInfo info;
        info.path = it->path();
        if (auto parsed = parseLogFileName(name)) {
            info.creationTime = parsed->first;
            info.counter = parsed->second;
        } else {
            info.creationTime = modificationTime(info.path);
        }
        std::error_code sizeError;
        info.size = it->file_size(sizeError);
        infos.push_back(std::move(info));
    }
    std::sort(infos.begin(), infos.end(), [](const LogFileInfo& a, const LogFileInfo& b) {
        if (a.creationTime != b.creationTime)
            return a.creationTime > b.creationTime;
        if (a.counter != b.counter)
            return a.counter > b.counter;
        return a.path > b.path;
    });
    return infos;
}

std::optional<fs::path> LogFileManager::createNewLogFile(double creationTime) const {
    const std::string name = newLogFileName(creationTime);
    int failures = 0;
    int counter = 1;
    while (failures < kMaximumCreationFailures && counter <= kMaximumCounter) {
        const fs::path path = logsDirectory_ / withCounter(name, counter);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno == EEXIST) {
            ++counter;
            continue;
        }
        ++failures;
        // The folder may have been removed under us.
        (void)PrivateFile::createFolder(logsDirectory_);
    }
    return std::nullopt;
}

void LogFileManager::deleteOldLogFiles(const fs::path& current) const {
    std::vector<LogFileInfo> infos = sortedLogFileInfos();
    const auto at =
        std::find_if(infos.begin(), infos.end(), [&](const LogFileInfo& info) { return info.path == current; });
    if (at != infos.end())
        std::rotate(infos.begin(), at, at + 1);

    uint64_t total = 0;
    size_t kept = 0;
    bool keeping = true;
    for (const auto& info : infos) {
        total += info.size;
        ++kept;
        if (keeping && info.path != current && (kept > maximumNumberOfLogFiles_ || total > logFilesDiskQuota_))
            keeping = false;
        if (keeping || info.path == current)
            continue;
        std::error_code error;
        fs::remove(info.path, error);
    }
}
