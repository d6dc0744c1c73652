#include "Common/Clipboard/Model/ClipboardFileReceiveCopyHelper.h"

#include "Common/Log/Log.h"
#include "Common/Tools/FilePathUtils.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/Clock.h"
#include "Platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

ClipboardFileReceiveCopyHelper::ClipboardFileReceiveCopyHelper(std::shared_ptr<FileWatcher> watcher)
    : watcher_(std::move(watcher)) {}

ClipboardFileReceiveCopyHelper::~ClipboardFileReceiveCopyHelper() {
    if (watcher_) {
        watcher_->stopWatching(this);
        watcher_->stopWatchingReads(this);
    }
}

std::optional<std::string> ClipboardFileReceiveCopyHelper::clipboardFolderPath() {
    const std::string path = (FilePathUtils::programFolder() / "Clipboard").string();
    return path.empty() ? std::nullopt : std::optional<std::string>(path);
}

std::string ClipboardFileReceiveCopyHelper::createEmptyFileName(uint32_t taskID, const std::string& deviceID,
                                                                int64_t unixSeconds) {
    const std::string device = deviceID.size() >= 5 ? deviceID.substr(0, 5) : std::string();
    const std::string seconds = std::to_string(unixSeconds);
    const std::string time = seconds.size() > 5 ? seconds.substr(seconds.size() - 5) : seconds;
    Log::verbose("粘贴板-创建空文件-名称-" + device + "-" + time + "-" + std::to_string(taskID));
    return std::string(kPlaceholderPrefix) + device + time + std::to_string(taskID);
}

void ClipboardFileReceiveCopyHelper::createClipboardFolder() {
    writeFileQueue_.async([] {
        const auto folder = clipboardFolderPath();
        std::error_code error;
        if (folder && !fs::exists(*folder, error)) {
            fs::create_directories(*folder, error);
            Log::verbose(error ? "粘贴板-创建文件夹-失败了" : "粘贴板-创建文件夹-成功了");
        }
    });
}

void ClipboardFileReceiveCopyHelper::cleanEmptyFile(const std::string& deviceID) {
    const auto folder = clipboardFolderPath();
    if (!folder || deviceID.size() < 5)
        return;
    const std::string device = deviceID.substr(0, 5);
    for (const auto& path : FileTransferFileUntil::getAllFilePaths(*folder)) {
        Log::verbose("粘贴板-清空空文件-当前文件名:" + path + "-设备id:" + device);
        std::error_code error;
        if (path.find(device) != std::string::npos && fs::exists(fs::symlink_status(path, error)))
            FileTransferFileUntil::removeFilePath(path);
    }
}

Promise<ClipboardFileReceiveInfo> ClipboardFileReceiveCopyHelper::createTaskEmptyFile(uint32_t taskID,
                                                                                      const std::string& folder,
                                                                                      const std::string& deviceID) {
    auto [promise, resolver] = Promise<ClipboardFileReceiveInfo>::pending();
    const int64_t now = int64_t(Clock::current().wallTime());
    std::weak_ptr<ClipboardFileReceiveCopyHelper> weak = weak_from_this();
    writeFileQueue_.async([weak, resolver, taskID, folder, deviceID, now] {
        auto self = weak.lock();
        if (!self) {
            resolver.fulfill({});
            return;
        }
        const std::string name = createEmptyFileName(taskID, deviceID, now);
        {
            std::lock_guard lock(self->mutex_);
            self->currentWatchFileName_ = name;
        }
        Log::verbose("粘贴板-创建空文件-当前文件名-" + name);
        const fs::path path = fs::path(folder) / name;
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)) && !FileTransferFileUntil::removeFilePath(path)) {
            Log::verbose("粘贴板-创建空文件-重复文件删除失败了-" + path.string());
            resolver.fulfill({});
            return;
        }
        FileTransferFileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.valid()) {
            Log::verbose("粘贴板-创建空文件-创建文件失败了-" + path.string());
            resolver.fulfill({});
            return;
        }
        // The program itself only ever writes it: every read is a copier's. Where no watched folder sees the
        // copy, that read is all that tells of the paste.
        file.reset();
        if (self->watcher_) {
            (void)self->watcher_->watchReads(self.get(), path.string(), [weak, name] {
                auto helper = weak.lock();
                if (auto delegate = helper ? helper->delegate_.lock() : nullptr)
                    delegate->userCopiedPlaceholder(name);
            });
        }
        resolver.fulfill(ClipboardFileReceiveInfo{name, FileTransferFileUntil::fileURL(path)});
    });
    return promise;
}

void ClipboardFileReceiveCopyHelper::removeTaskFolderEmptyFile(const std::string& path) {
    writeFileQueue_.async([path] {
        std::error_code error;
        // Only a plain file: whatever else now has the name is not ours to delete.
        if (fs::is_regular_file(fs::symlink_status(path, error))) {
            Log::verbose("粘贴板-创建空文件-移除文件-" + path);
            fs::remove(path, error);
        }
    });
}

bool ClipboardFileReceiveCopyHelper::pasteSeen(const std::string& fileName) const {
    std::lock_guard lock(mutex_);
    return seenNames_.count(fileName) > 0;
}

std::optional<std::string> ClipboardFileReceiveCopyHelper::currentWatchFileName() const {
    std::lock_guard lock(mutex_);
    return currentWatchFileName_;
}

std::vector<std::string> ClipboardFileReceiveCopyHelper::volumeFolders() {
    const char* user = std::getenv("USER");
    std::vector<std::string> candidates{"/mnt"};
    if (user && *user) {
        candidates.insert(candidates.begin(), std::string("/run/media/") + user);
        candidates.insert(candidates.begin(), std::string("/media/") + user);
    }
    return candidates;
}

std::vector<std::string> ClipboardFileReceiveCopyHelper::otherVolumeUrls() {
    std::vector<std::string> volumes;
    for (const auto& candidate : volumeFolders()) {
        std::error_code error;
        if (fs::is_directory(candidate, error))
            volumes.push_back(candidate);
    }
    return volumes;
}

std::vector<std::string> ClipboardFileReceiveCopyHelper::watchedPaths() {
    std::vector<std::string> paths;
    for (const auto& folder : {Paths::home(), Paths::desktop(), Paths::downloads(), Paths::documents(),
                               Paths::pictures(), Paths::videos(), Paths::music()}) {
        if (std::find(paths.begin(), paths.end(), folder.string()) == paths.end())
            paths.push_back(folder.string());
    }
    // Also where no disk is mounted yet: the watch takes disks mounted there later.
    for (auto& volume : volumeFolders())
        paths.push_back(std::move(volume));
    return paths;
}

void ClipboardFileReceiveCopyHelper::startWatchingFSEvents() {
    if (!watcher_)
        return;
    const auto paths = watchedPaths();
    std::string listed;
    for (const auto& path : paths)
        listed += path + ",";
    Log::verbose("粘贴板-监听路径-" + listed);
    if (watcher_->isWatching(this))
        return;
    std::weak_ptr<ClipboardFileReceiveCopyHelper> weak = weak_from_this();
    // The program's own data (placeholders included) is no paste target.
    (void)watcher_->startWatching(this, paths, {Paths::applicationSupport().string()},
                                  [weak](const FileWatchEvent& event) {
                                      if (auto self = weak.lock())
                                          self->handleFSEvents(event);
                                  });
}

void ClipboardFileReceiveCopyHelper::stopWatchingFSEvents() {
    if (watcher_) {
        watcher_->stopWatching(this);
        watcher_->stopWatchingReads(this);
    }
}

void ClipboardFileReceiveCopyHelper::handleFSEvents(const FileWatchEvent& event) {
    if (event.limitReached) {
        Log::warning("粘贴板-监听路径-达到上限-后面的文件夹不监听了-" + event.path);
        if (auto delegate = delegate_.lock())
            delegate->userPasteWatchLimited();
        return;
    }
    if (!event.created || !event.isFile)
        return;
    const auto name = currentWatchFileName();
    const fs::path path(event.path);
    if (!name || name->empty() || path.filename() != *name)
        return;
    const auto folder = clipboardFolderPath();
    if (folder && path.parent_path() == fs::path(*folder))
        return;
    {
        std::lock_guard lock(mutex_);
        seenNames_.insert(*name);
    }
    Log::verbose("粘贴板-监听用户粘贴操作-文件名:" + *name);
    if (auto delegate = delegate_.lock())
        delegate->userHasPasteFile(*name, event.path);
}

Promise<bool> ClipboardFileReceiveCopyHelper::createFolder(uint32_t taskID, const std::string& baseFolder,
                                                           const std::string& relative) {
    auto [promise, resolver] = Promise<bool>::pending();
    std::weak_ptr<ClipboardFileReceiveCopyHelper> weak = weak_from_this();
    writeFileQueue_.async([weak, resolver, taskID, baseFolder, relative] {
        Log::verbose("粘贴板-创建文件夹-入参-baseUrl:" + baseFolder + "-targetUrlString:" + relative);
        // Queued at the paste's start, perhaps behind a disk that stalls: a Stop meanwhile makes nothing of it.
        auto self = weak.lock();
        if (!self || self->stoppedTask(taskID)) {
            resolver.fulfill(false);
            return;
        }
        const auto confined = FileTransferFileUntil::confinedPath(relative);
        const auto base = FileTransferFileUntil::openFolder(baseFolder);
        if (!confined || !base.valid() || FileTransferFileUntil::createConfinedFolders(base.get(), *confined) != 0) {
            Log::verbose("粘贴板-创建文件夹-常见倒数第二层目录失败-" + relative);
            resolver.fulfill(false);
            return;
        }
        resolver.fulfill(true);
    });
    return promise;
}

Promise<bool> ClipboardFileReceiveCopyHelper::createFile(const std::string& key, const std::string& baseFolder,
                                                         const std::string& relative) {
    auto [promise, resolver] = Promise<bool>::pending();
    std::weak_ptr<ClipboardFileReceiveCopyHelper> weak = weak_from_this();
    writeFileQueue_.async([weak, resolver, key, baseFolder, relative] {
        auto self = weak.lock();
        Log::verbose("粘贴板-创建文件-入参-baseUrl:" + baseFolder + "-targetUrlString:" + relative);
        if (!self || self->stopped(key)) {
            resolver.fulfill(false);
            return;
        }
        const auto confined = FileTransferFileUntil::confinedPath(relative);
        const auto base = FileTransferFileUntil::openFolder(baseFolder);
        if (!confined || !base.valid()) {
            Log::verbose("粘贴板-创建文件-路径不行-" + relative);
            resolver.fulfill(false);
            return;
        }
        const auto parent = FileTransferFileUntil::openConfinedParent(base.get(), *confined, true);
        if (!parent.valid()) {
            Log::verbose("粘贴板-创建文件-常见倒数第二层目录失败-" + relative);
            resolver.fulfill(false);
            return;
        }
        const std::string name = FileTransferFileUntil::uniqueFileNameAt(parent.get(), confined->filename().string());
        const std::string twin =
            FileTransferFileUntil::downloadingName(name, FileTransferFileUntil::nameMaxAt(parent.get()));
        FileTransferFileHandle file(
            ::openat(parent.get(), twin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (!file.valid()) {
            Log::verbose("粘贴板-创建句柄-失败了-" + std::to_string(-file.error()));
            // Its pieces then tell why: a disk with no room for one more file is full for the user.
            if (file.error() == -ENOSPC || file.error() == -EDQUOT)
                self->fullFiles_.insert(key);
            resolver.fulfill(false);
            return;
        }
        Log::verbose("粘贴板-创建句柄-成功了-" + twin);
        self->writeFileHandle_[key] = std::move(file);
        self->pendingFiles_[key] = PendingFile{FileTransferFileHandle(::dup(parent.get())), twin, name};
        resolver.fulfill(true);
    });
    return promise;
}

Promise<ClipboardOperationWriteFileResult>
ClipboardFileReceiveCopyHelper::writeFile(const std::string& key, std::shared_ptr<const std::string> data,
                                          uint64_t offset) {
    using Result = ClipboardOperationWriteFileResult;
    auto [promise, resolver] = Promise<Result>::pending();
    std::weak_ptr<ClipboardFileReceiveCopyHelper> weak = weak_from_this();
    writeFileQueue_.async([weak, resolver, key, data, offset] {
        auto self = weak.lock();
        if (!self || self->stopped(key)) {
            resolver.fulfill(Result::failed);
            return;
        }
        const auto found = self->writeFileHandle_.find(key);
        if (found == self->writeFileHandle_.end() || !data) {
            resolver.fulfill(self->fullFiles_.count(key) > 0 ? Result::noSpace : Result::failed);
            return;
        }
        const int fd = found->second.get();
        struct statvfs info {};
        if (!data->empty() && ::fstatvfs(fd, &info) == 0 &&
            uint64_t(data->size()) >= uint64_t(info.f_bavail) * info.f_frsize) {
            self->brokenFiles_.insert(key);
            resolver.fulfill(Result::noSpace);
            return;
        }
        size_t done = 0;
        while (done < data->size()) {
            const ssize_t wrote = ::pwrite(fd, data->data() + done, data->size() - done, off_t(offset + done));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                self->brokenFiles_.insert(key);
                // A quota used up is as much a full disk to the user as the disk itself.
                resolver.fulfill(wrote < 0 && (errno == ENOSPC || errno == EDQUOT) ? Result::noSpace : Result::failed);
                return;
            }
            done += size_t(wrote);
        }
        resolver.fulfill(Result::success);
    });
    return promise;
}

void ClipboardFileReceiveCopyHelper::closeFile(const std::string& key) {
    std::weak_ptr<ClipboardFileReceiveCopyHelper> weak = weak_from_this();
    writeFileQueue_.async([weak, key] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->writeFileHandle_.erase(key) > 0)
            Log::verbose("粘贴板-关闭句柄-url:" + key);
    });
}

void ClipboardFileReceiveCopyHelper::settleFile(const std::string& key, bool keep,
                                                std::function<void(bool named)> then) {
    std::weak_ptr<ClipboardFileReceiveCopyHelper> weak = weak_from_this();
    writeFileQueue_.async([weak, key, keep, then = std::move(then)] {
        bool named = false;
        if (auto self = weak.lock()) {
            self->writeFileHandle_.erase(key);
            self->fullFiles_.erase(key);
            const bool whole = self->brokenFiles_.erase(key) == 0;
            if (auto found = self->pendingFiles_.find(key); found != self->pendingFiles_.end()) {
                const auto& file = found->second;
                if (keep && whole && !self->stopped(key)) {
                    const auto name = FileTransferFileUntil::renameToFreeName(file.folder.get(), file.twin, file.name);
                    Log::verbose("粘贴板-文件完成-" + name.value_or("改名失败-保留-" + file.twin));
                    named = name.has_value();
                } else {
                    ::unlinkat(file.folder.get(), file.twin.c_str(), 0);
                    Log::verbose("粘贴板-文件失败-删除-" + file.twin);
                }
                self->pendingFiles_.erase(found);
            }
        }
        if (then)
            then(named);
    });
}

bool ClipboardFileReceiveCopyHelper::stopped(const std::string& key) const {
    const auto colon = key.find(':');
    if (colon == std::string::npos)
        return false;
    uint32_t taskID = 0;
    const auto parsed = std::from_chars(key.data(), key.data() + colon, taskID);
    if (parsed.ec != std::errc() || parsed.ptr != key.data() + colon)
        return false;
    return stoppedTask(taskID);
}

bool ClipboardFileReceiveCopyHelper::stoppedTask(uint32_t taskID) const {
    std::lock_guard lock(mutex_);
    return stoppedTasks_.count(taskID) > 0;
}

void ClipboardFileReceiveCopyHelper::discardTaskFiles(uint32_t taskID) {
    {
        // Marked before anything queued runs: the queue may wait a long time behind a disk that does not answer.
        std::lock_guard lock(mutex_);
        stoppedTasks_.insert(taskID);
    }
    std::weak_ptr<ClipboardFileReceiveCopyHelper> weak = weak_from_this();
    writeFileQueue_.async([weak, taskID] {
        auto self = weak.lock();
        if (!self)
            return;
        const std::string prefix = std::to_string(taskID) + ":";
        for (auto it = self->pendingFiles_.begin(); it != self->pendingFiles_.end();) {
            if (!it->first.starts_with(prefix)) {
                ++it;
                continue;
            }
            self->writeFileHandle_.erase(it->first);
            self->brokenFiles_.erase(it->first);
            ::unlinkat(it->second.folder.get(), it->second.twin.c_str(), 0);
            it = self->pendingFiles_.erase(it);
        }
    });
}

void ClipboardFileReceiveCopyHelper::afterWrites(std::function<void()> work) {
    writeFileQueue_.async(std::move(work));
}

bool ClipboardFileReceiveCopyHelper::checkDiskSpaceCanHandleFileSize(uint64_t size, const std::string& folder) {
    const auto free = FileTransferFileUntil::freeSpace(folder).value_or(0);
    Log::verbose("粘贴板-判断能否足够写入-现有:" + std::to_string(size) + "-剩下:" + std::to_string(free));
    return size < free;
}

Promise<bool> ClipboardFileReceiveCopyHelper::checkDiskSpace(uint64_t size, const std::string& folder) {
    auto [promise, resolver] = Promise<bool>::pending();
    writeFileQueue_.async(
        [resolver, size, folder] { resolver.fulfill(checkDiskSpaceCanHandleFileSize(size, folder)); });
    return promise;
}
