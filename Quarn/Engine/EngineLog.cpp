#include "Quarn/Engine/EngineLog.h"

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn {

EngineLog::EngineLog(const std::string& folder) {
    if (folder.empty())
        return;
    // Engine lines name rooms and peers: the folders and the file stay the user's own.
    std::filesystem::path path;
    for (const auto& part : std::filesystem::path(folder)) {
        path /= part;
        ::mkdir(path.c_str(), 0700);
    }
    const int fd = ::open((path / "quarn.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, 0600);
    file_ = ::fdopen(fd, "a");
    if (!file_)
        ::close(fd);
}

EngineLog::~EngineLog() {
    if (file_)
        std::fclose(file_);
}

void EngineLog::write(const std::string& line) {
    if (!file_)
        return;
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &parts);
    std::lock_guard lock(mutex_);
    std::fprintf(file_, "%s.%03d %s\n", stamp, static_cast<int>(millis), line.c_str());
    std::fflush(file_);
}

} // namespace quarn
