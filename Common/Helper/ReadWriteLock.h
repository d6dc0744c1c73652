#pragma once

#include <mutex>
#include <shared_mutex>

// The one process-wide lock around every read and write of a setting. Not re-entrant.
class ReadWriteLock final {
public:
    ReadWriteLock() = delete;

    [[nodiscard]] static std::shared_lock<std::shared_mutex> read();
    [[nodiscard]] static std::unique_lock<std::shared_mutex> write();

private:
    static std::shared_mutex& mutex();
};
