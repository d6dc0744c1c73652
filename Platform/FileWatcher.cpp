#include "Platform/FileWatcher.h"

#include <mutex>

namespace {

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<FileWatcher>& sharedWatcher() {
    static std::shared_ptr<FileWatcher> watcher;
    return watcher;
}

} // namespace

std::shared_ptr<FileWatcher> FileWatcher::shared() {
    std::lock_guard lock(sharedMutex());
    return sharedWatcher();
}

void FileWatcher::setShared(std::shared_ptr<FileWatcher> watcher) {
    std::lock_guard lock(sharedMutex());
    sharedWatcher() = std::move(watcher);
}
