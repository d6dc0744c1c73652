#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace quarn {

// The engine's own log file ("quarn.log" in the folder given to initialize); silent without a folder.
class EngineLog final {
public:
    EngineLog() = default;
    explicit EngineLog(const std::string& folder);
    ~EngineLog();
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;

    void write(const std::string& line);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

} // namespace quarn
