#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One change seen by a FileWatcher: the full path of the item and what happened to it.
struct FileWatchEvent {
    std::string path;
    bool created = false;
    bool isFile = false;
};

// Watches folder trees for created items, in place of the system's file-event stream. One watch per owner; events
// arrive on the watcher's own thread.
class FileWatcher {
public:
    using Handler = std::function<void(const FileWatchEvent&)>;

    virtual ~FileWatcher() = default;

    // Watches every folder below `paths` (folders made later included), leaving out hidden folders and those
    // below `excluded`. False when the owner watches already or nothing could be watched.
    virtual bool startWatching(const void* owner, const std::vector<std::string>& paths,
                               const std::vector<std::string>& excluded, Handler handler) = 0;
    // Stops and forgets the owner's watch; nothing when it has none.
    virtual void stopWatching(const void* owner) = 0;
    [[nodiscard]] virtual bool isWatching(const void* owner) const = 0;

    // The watcher the program installed at launch; nothing before that.
    [[nodiscard]] static std::shared_ptr<FileWatcher> shared();
    static void setShared(std::shared_ptr<FileWatcher> watcher);
};
