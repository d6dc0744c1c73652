#include "Common/Helper/ReadWriteLock.h"

std::shared_mutex& ReadWriteLock::mutex() {
    // Never destroyed: settings may be touched while the process exits.
    static auto* lock = new std::shared_mutex();
    return *lock;
}

std::shared_lock<std::shared_mutex> ReadWriteLock::read() { return std::shared_lock(mutex()); }

std::unique_lock<std::shared_mutex> ReadWriteLock::write() { return std::unique_lock(mutex()); }
