/*
 * Both accessors go through SharedInstance<FileWatcher>, and the setter moves its argument in.
 */
#include "Platform/FileWatcher.h"
#include "Platform/SharedInstance.h"

std::shared_ptr<FileWatcher> FileWatcher::shared() {
    return SharedInstance<FileWatcher>::get();
}

void FileWatcher::setShared(std::shared_ptr<FileWatcher> watcher) {
    SharedInstance<FileWatcher>::set(std::move(watcher));
}
