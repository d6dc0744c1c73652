#include "Platform/linux/InotifyFileWatcher.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

struct InotifyFileWatcher::Watch {
    int fd = -1;
    int wake = -1;
    std::vector<std::string> excluded;
    Handler handler;
    std::map<int, std::string> folders;
    bool warned = false;
    std::thread thread;

    ~Watch() {
        if (fd >= 0)
            ::close(fd);
        if (wake >= 0)
            ::close(wake);
    }

    [[nodiscard]] bool isExcluded(const fs::path& folder) const {
        const std::string name = folder.filename().string();
        if (!name.empty() && name[0] == '.')
            return true;
        const std::string text = folder.string();
        for (const auto& skip : excluded) {
            if (!skip.empty() && (text == skip || text.rfind(skip + "/", 0) == 0))
                return true;
        }
        return false;
    }

    // False once the system's limit is reached: nothing further is added.
    bool addOne(const fs::path& folder) {
        const int descriptor = inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
        if (descriptor >= 0) {
            folders[descriptor] = folder.string();
            return true;
        }
        if (errno == ENOSPC) {
            if (!warned)
                std::cerr << "file watch: the inotify watch limit is reached; further folders stay unwatched\n";
            warned = true;
            return false;
        }
        return true;
    }

    void addTree(const fs::path& root) {
        if (warned || isExcluded(root) || !addOne(root))
            return;
        std::error_code error;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::error_code typeError;
            if (!it->is_directory(typeError) || it->is_symlink(typeError))
                continue;
            if (isExcluded(it->path())) {
                it.disable_recursion_pending();
                continue;
            }
            if (!addOne(it->path()))
                return;
        }
    }

    // Files that landed in a new folder before its watch was added count as created.
    void reportExisting(const fs::path& root) {
        if (isExcluded(root) || !handler)
            return;
        std::error_code error;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::error_code typeError;
            if (it->is_directory(typeError) && isExcluded(it->path())) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file(typeError))
                handler(FileWatchEvent{it->path().string(), true, true});
        }
    }

    void run() {
        alignas(inotify_event) char buffer[16384];
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents != 0)
                return;
            const ssize_t length = ::read(fd, buffer, sizeof buffer);
            if (length <= 0) {
                if (length < 0 && (errno == EINTR || errno == EAGAIN))
                    continue;
                return;
            }
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event) + event->len);
                const auto folder = folders.find(event->wd);
                if (event->len == 0 || folder == folders.end())
                    continue;
                const fs::path path = fs::path(folder->second) / event->name;
                const bool isFolder = (event->mask & IN_ISDIR) != 0;
                if (isFolder) {
                    addTree(path);
                    reportExisting(path);
                    continue;
                }
                if (handler)
                    handler(FileWatchEvent{path.string(), true, true});
            }
        }
    }
};

InotifyFileWatcher::~InotifyFileWatcher() {
    std::map<const void*, std::shared_ptr<Watch>> watches;
    {
        std::lock_guard lock(mutex_);
        watches.swap(watches_);
    }
    for (auto& [owner, watch] : watches) {
        const uint64_t one = 1;
        (void)!::write(watch->wake, &one, sizeof one);
        if (watch->thread.joinable())
            watch->thread.join();
    }
}

bool InotifyFileWatcher::startWatching(const void* owner, const std::vector<std::string>& paths,
                                       const std::vector<std::string>& excluded, Handler handler) {
    std::lock_guard lock(mutex_);
    if (watches_.count(owner) > 0)
        return false;
    auto watch = std::make_shared<Watch>();
    watch->fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    watch->wake = eventfd(0, EFD_CLOEXEC);
    if (watch->fd < 0 || watch->wake < 0)
        return false;
    watch->excluded = excluded;
    watch->handler = std::move(handler);
    for (const auto& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error))
            watch->addTree(path);
    }
    if (watch->folders.empty())
        return false;
    watch->thread = std::thread([raw = watch.get()] { raw->run(); });
    watches_[owner] = std::move(watch);
    return true;
}

void InotifyFileWatcher::stopWatching(const void* owner) {
    std::shared_ptr<Watch> watch;
    {
        std::lock_guard lock(mutex_);
        auto found = watches_.find(owner);
        if (found == watches_.end())
            return;
        watch = found->second;
        watches_.erase(found);
    }
    const uint64_t one = 1;
    (void)!::write(watch->wake, &one, sizeof one);
    if (watch->thread.joinable() && watch->thread.get_id() != std::this_thread::get_id())
        watch->thread.join();
    else if (watch->thread.joinable())
        watch->thread.detach();
}

bool InotifyFileWatcher::isWatching(const void* owner) const {
    std::lock_guard lock(mutex_);
    return watches_.count(owner) > 0;
}
