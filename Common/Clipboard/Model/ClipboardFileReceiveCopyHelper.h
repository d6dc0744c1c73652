#pragma once

#include "Common/Clipboard/Operation/ClipboardOperationType.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileHandle.h"
#include "Platform/DispatchQueue.h"
#include "Platform/FileWatcher.h"
#include "Platform/Promise.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Hears that a placeholder was pasted: its name and the full path of the pasted copy. On the watcher's thread.
class ClipboardFileReceiveCopyHelperDelegate {
public:
    virtual ~ClipboardFileReceiveCopyHelperDelegate() = default;
    virtual void userHasPasteFile(const std::string& fileName, const std::string& filePath) = 0;
    // The watch reached its limit: a paste into the folders it left out goes unseen. Once per watch.
    virtual void userPasteWatchLimited() = 0;
    // Another program read the placeholder of that name in the program's folder: a copy of it was made somewhere.
    virtual void userCopiedPlaceholder(const std::string& fileName) = 0;
};

// What making a placeholder gave: both set, or neither.
struct ClipboardFileReceiveInfo {
    std::optional<std::string> fileName;
    std::optional<std::string> fileUrl;
};

// The file-system side of pasting a peer's files: placeholder files and their folder, the watch that sees a
// placeholder pasted, and the folders and files of a paste, written through handles kept per file. Peer paths stay
// inside the paste folder: they are walked from it without following links, and nothing existing is replaced.
// Every file operation runs in order on the write queue; results settle there.
class ClipboardFileReceiveCopyHelper final : public std::enable_shared_from_this<ClipboardFileReceiveCopyHelper> {
public:
    explicit ClipboardFileReceiveCopyHelper(std::shared_ptr<FileWatcher> watcher = FileWatcher::shared());
    ~ClipboardFileReceiveCopyHelper();

    static constexpr std::string_view kPlaceholderPrefix = ".dorvane_";

    // The program's "Clipboard" folder, where placeholders live.
    [[nodiscard]] static std::optional<std::string> clipboardFolderPath();
    // ".dorvane_" + 5 characters of the device id (none when shorter) + the last 5 digits of the time + task id.
    [[nodiscard]] static std::string createEmptyFileName(uint32_t taskID, const std::string& deviceID,
                                                         int64_t unixSeconds);
    void createClipboardFolder();
    // Deletes the device's older placeholders.
    void cleanEmptyFile(const std::string& deviceID);
    // The task's placeholder in `folder`; the watch looks for its name from now on.
    [[nodiscard]] Promise<ClipboardFileReceiveInfo> createTaskEmptyFile(uint32_t taskID, const std::string& folder,
                                                                        const std::string& deviceID);
    void removeTaskFolderEmptyFile(const std::string& path);
    [[nodiscard]] std::optional<std::string> currentWatchFileName() const;
    // Whether the watch saw a copy of the placeholder of that name in a watched folder.
    [[nodiscard]] bool pasteSeen(const std::string& fileName) const;

    // Watches the home folder and the mounted volumes, once until stopped. The watch adds its folders on its own
    // thread: home, the user's standard folders and the volumes first, then what lies below them; a disk mounted
    // below them later is watched from when it appears.
    void startWatchingFSEvents();
    // The folders the watch takes first, in that order.
    [[nodiscard]] static std::vector<std::string> watchedPaths();
    void stopWatchingFSEvents();
    void handleFSEvents(const FileWatchEvent& event);
    // Mount points of removable and other volumes that exist.
    [[nodiscard]] static std::vector<std::string> otherVolumeUrls();
    // The folders removable and other volumes are mounted in, whether they exist now or not.
    [[nodiscard]] static std::vector<std::string> volumeFolders();

    // The task's folder below the paste folder; true when it exists afterwards. Nothing is made for a stopped task.
    [[nodiscard]] Promise<bool> createFolder(uint32_t taskID, const std::string& baseFolder,
                                             const std::string& relative);
    // A file's key is "<task id>:<list index>".
    // A new empty file for `relative` below the paste folder with its handle under `key`; false when the path is
    // refused or cannot be made. It is written as a temporary twin and only takes its name (a taken name becomes
    // "name(n).ext") when settled as kept: a paste that fails leaves nothing under a file's name.
    [[nodiscard]] Promise<bool> createFile(const std::string& key, const std::string& baseFolder,
                                           const std::string& relative);
    [[nodiscard]] Promise<ClipboardOperationWriteFileResult>
    writeFile(const std::string& key, std::shared_ptr<const std::string> data, uint64_t offset);
    void closeFile(const std::string& key);
    // After everything queued before it: the file of `key` takes its name when `keep` and every write of it went
    // through, else its twin is removed; then `then` runs, on the write queue, told whether the file has its name.
    // A whole file that cannot take any name keeps its twin: what arrived is never removed unseen.
    void settleFile(const std::string& key, bool keep, std::function<void(bool named)> then);
    // Stops the task at once: creates, writes and renames of its files still queued, behind a write that waits for
    // a stalled disk, are dropped when they run, and the twins of its files that were never settled are removed.
    void discardTaskFiles(uint32_t taskID);
    // Runs once everything queued before it has been written.
    void afterWrites(std::function<void()> work);
    // True when `size` is strictly below the free space of the folder's file system.
    [[nodiscard]] static bool checkDiskSpaceCanHandleFileSize(uint64_t size, const std::string& folder);
    // The same on the write queue, ahead of what is queued later: the folder may be on a mount that stalls.
    [[nodiscard]] Promise<bool> checkDiskSpace(uint64_t size, const std::string& folder);

    void setDelegate(std::weak_ptr<ClipboardFileReceiveCopyHelperDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

private:
    // Whether the file of `key` belongs to a task that was stopped. Any thread.
    [[nodiscard]] bool stopped(const std::string& key) const;
    [[nodiscard]] bool stoppedTask(uint32_t taskID) const;

    std::shared_ptr<FileWatcher> watcher_;
    std::weak_ptr<ClipboardFileReceiveCopyHelperDelegate> delegate_;
    mutable std::mutex mutex_;
    std::optional<std::string> currentWatchFileName_;
    std::set<std::string> seenNames_;
    std::set<uint32_t> stoppedTasks_;
    // Touched on the write queue only.
    std::map<std::string, FileTransferFileHandle> writeFileHandle_;
    // A file being written: its folder, its twin there and the name it is to take.
    struct PendingFile {
        FileTransferFileHandle folder;
        std::string twin;
        std::string name;
    };
    std::map<std::string, PendingFile> pendingFiles_;
    // Files of which a write failed: they never take their name, whatever their download reports.
    std::set<std::string> brokenFiles_;
    // Files that could not be made for lack of space: their pieces report no space.
    std::set<std::string> fullFiles_;
    DispatchQueue writeFileQueue_{"com.vexo.clipboard.file.receive.copy.helper"};
};
