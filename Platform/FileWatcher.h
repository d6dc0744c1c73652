#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One change seen by a FileWatcher: the full path of the item and flags for what happened to it.
struct FileWatchEvent {
    std::string path;
    bool created = false;
    bool isFile = false;
    // No change: the watch reached its limit and folders from `path` on stay unwatched. Once per watch.
    bool limitReached = false;
};

// Watches folder trees for created items, in place of the system's file-event stream. One watch per owner; events
// arrive on the watcher's own thread, where the folders are also added: starting a watch returns at once.
class FileWatcher {
public:
    using Handler = std::function<void(const FileWatchEvent&)>;

    virtual ~FileWatcher() = default;

    // Watches every folder below `paths` (folders made later included), leaving out hidden folders and those
    // below `excluded`. The paths come in the order they matter: each is watched before the folders below any of
    // them, and those are added breadth first. A file already in one of `paths` when its watch is added counts
    // as created: it may have landed there in the moment before. False when the owner watches already or no
    // watch can be made.
    virtual bool startWatching(const void* owner, const std::vector<std::string>& paths,
                               const std::vector<std::string>& excluded, Handler handler) = 0;
    // Stops and forgets the owner's watch; nothing when it has none.
    virtual void stopWatching(const void* owner) = 0;
    [[nodiscard]] virtual bool isWatching(const void* owner) const = 0;

    // Tells, on the watcher's thread, each time `file` is closed after an open that did not write it: another
    // program copied or read it. One such watch per owner, in place of its earlier one; it ends when the file goes
    // or the owner stops it. False when none can be made (the watcher cannot tell reads).
    virtual bool watchReads(const void* /*owner*/, const std::string& /*file*/, std::function<void()> /*handler*/) {
        return false;
    }
    virtual void stopWatchingReads(const void* /*owner*/) {}

    // The watcher the program installed at launch; nothing before that.
    [[nodiscard]] static std::shared_ptr<FileWatcher> shared();
    static void setShared(std::shared_ptr<FileWatcher> watcher);
};
