#pragma once

#include "Platform/FileWatcher.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// FileWatcher on inotify: one descriptor and one reading thread per watch, a watch on every folder of the trees
// (new folders added as they appear). Past the system's watch limit the remaining folders stay unwatched, with one
// warning per watch.
class InotifyFileWatcher final : public FileWatcher {
public:
    InotifyFileWatcher() = default;
    ~InotifyFileWatcher() override;

    bool startWatching(const void* owner, const std::vector<std::string>& paths,
                       const std::vector<std::string>& excluded, Handler handler) override;
    void stopWatching(const void* owner) override;
    [[nodiscard]] bool isWatching(const void* owner) const override;

private:
    struct Watch;

    mutable std::mutex mutex_;
    std::map<const void*, std::shared_ptr<Watch>> watches_;
};
