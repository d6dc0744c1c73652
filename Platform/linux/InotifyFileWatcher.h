#pragma once

#include "Platform/FileWatcher.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// FileWatcher on inotify: one descriptor and one thread per watch. The thread adds the folders breadth first, a
// slice at a time between reads of the events, so a paste is seen while a big tree is still being added; new
// folders are added as they appear, before the rest of the walk, and so are disks mounted below the watched folders
// after the watch began (the mount table tells of them). A watch holds at most `maxFolders` folders: past
// that, or past the system's per-user limit, the remaining folders stay unwatched and the handler hears it once.
// Stopping never waits for the thread (a folder on a hung mount may hold it): the thread owns its watch, calls the
// handler no more once stopped, and ends on its own; a handler call already under way may still finish.
class InotifyFileWatcher final : public FileWatcher {
public:
    // The most folders one watch takes, whatever the system allows: each costs the kernel about a kilobyte.
    static constexpr std::size_t kMaxFolders = 65536;

    // 0 takes half of the system's per-user watch limit (the rest is other programs'), at most `kMaxFolders`.
    explicit InotifyFileWatcher(std::size_t maxFolders = 0);
    ~InotifyFileWatcher() override;

    bool startWatching(const void* owner, const std::vector<std::string>& paths,
                       const std::vector<std::string>& excluded, Handler handler) override;
    void stopWatching(const void* owner) override;
    [[nodiscard]] bool isWatching(const void* owner) const override;
    bool watchReads(const void* owner, const std::string& file, std::function<void()> handler) override;
    void stopWatchingReads(const void* owner) override;

    [[nodiscard]] std::size_t maxFolders() const { return maxFolders_; }
    // How many folders the owner's watch holds now; 0 without a watch.
    [[nodiscard]] std::size_t watchedFolders(const void* owner) const;
    // The inotify descriptors of this watcher's watches still open, a stopped watch's until its thread ends.
    [[nodiscard]] std::size_t openDescriptors() const;

private:
    struct Watch;
    struct ReadWatch;

    std::size_t maxFolders_;
    mutable std::mutex mutex_;
    std::map<const void*, std::shared_ptr<Watch>> watches_;
    std::map<const void*, std::shared_ptr<ReadWatch>> readWatches_;
    std::shared_ptr<std::atomic<std::size_t>> open_ = std::make_shared<std::atomic<std::size_t>>(0);
};
