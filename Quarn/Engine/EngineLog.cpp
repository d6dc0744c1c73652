#include "Quarn/Engine/EngineLog.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace quarn {

EngineLog::EngineLog(const std::string& folder) {
    if (folder.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    file_ = std::fopen((std::filesystem::path(folder) / "quarn.log").c_str(), "a");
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
