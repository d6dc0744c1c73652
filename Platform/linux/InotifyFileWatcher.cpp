#include "Platform/linux/InotifyFileWatcher.h"

#include <atomic>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <set>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// Folders added between two looks at the events: a few milliseconds of work.
constexpr std::size_t kSlice = 128;

// "\040" and the other octal escapes of a mount point in /proc/self/mountinfo.
std::string unescapeMountPoint(std::string_view field) {
    std::string path;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            path += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            path += field[i];
        }
    }
    return path;
}

// The mount points the table lists now; nothing when it cannot be read.
std::set<std::string> readMountPoints(int table) {
    std::set<std::string> points;
    if (table < 0 || ::lseek(table, 0, SEEK_SET) != 0)
        return points;
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t length = ::read(table, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        text.append(buffer, std::size_t(length));
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // The fifth field: id, parent id, device, root, mount point.
        std::size_t field = 0;
        std::size_t at = 0;
        for (; field < 4 && at != std::string_view::npos; ++field) {
            at = line.find(' ', at);
            if (at != std::string_view::npos)
                ++at;
        }
        if (at != std::string_view::npos) {
            const std::size_t stop = line.find(' ', at);
            points.insert(unescapeMountPoint(line.substr(at, stop == std::string_view::npos ? line.npos : stop - at)));
        }
        start = end + 1;
    }
    return points;
}

std::size_t defaultMaxFolders() {
    std::size_t limit = 0;
    std::ifstream("/proc/sys/fs/inotify/max_user_watches") >> limit;
    if (limit == 0)
        limit = 8192;
    return std::min(InotifyFileWatcher::kMaxFolders, std::max<std::size_t>(limit / 2, 1));
}

} // namespace

struct InotifyFileWatcher::Watch {
    struct Pending {
        fs::path folder;
        // Made after the watch began: files already in it and below it count as created.
        bool fresh = false;
        // A folder the watch was asked for: a file that landed in it in the moment before its watch was added
        // counts as created too.
        bool root = false;
    };

    int fd = -1;
    int wake = -1;
    // The mount table, which tells of a disk mounted after the watch began: its folders are new to the watch.
    int mounts = -1;
    std::size_t maxFolders = 0;
    std::vector<std::string> excluded;
    Handler handler;
    // Set by the owner's side: the thread stops at its next look and calls the handler no more.
    std::atomic<bool> stopped{false};
    std::atomic<std::size_t> count{0};
    // The watcher's tally of open inotify descriptors, shared so that a watch outliving its watcher still counts.
    std::shared_ptr<std::atomic<std::size_t>> open;
    // The rest is the thread's own.
    std::unordered_map<int, std::string> folders;
    std::deque<Pending> pending;
    bool limited = false;
    std::vector<fs::path> roots;
    std::set<std::string> mountPoints;

    ~Watch() {
        if (fd >= 0) {
            ::close(fd);
            if (open)
                --*open;
        }
        if (wake >= 0)
            ::close(wake);
        if (mounts >= 0)
            ::close(mounts);
    }

    [[nodiscard]] bool isExcluded(const fs::path& folder) const {
        const std::string text = folder.string();
        for (const auto& skip : excluded) {
            if (!skip.empty() && (text == skip || text.rfind(skip + "/", 0) == 0))
                return true;
        }
        return false;
    }
    [[nodiscard]] static bool isHidden(const fs::path& item) {
        const std::string name = item.filename().string();
        return !name.empty() && name[0] == '.';
    }

    void reachLimit(const fs::path& folder) {
        pending.clear();
        if (limited)
            return;
        limited = true;
        tell(FileWatchEvent{folder.string(), false, false, true});
    }

    // Watches one folder and queues the folders in it.
    void addOne(const Pending& next) {
        if (isExcluded(next.folder))
            return;
        if (folders.size() >= maxFolders) {
            reachLimit(next.folder);
            return;
        }
        const int descriptor =
            inotify_add_watch(fd, next.folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR | IN_DONT_FOLLOW);
        if (descriptor < 0) {
            if (errno == ENOSPC)
                reachLimit(next.folder);
            return;
        }
        // The same folder reached a second time (a user folder is also below home, or a bind mount).
        if (!folders.emplace(descriptor, next.folder.string()).second)
            return;
        count = folders.size();
        std::error_code error;
        fs::directory_iterator it(next.folder, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            std::error_code typeError;
            if (it->is_symlink(typeError))
                continue;
            if (it->is_directory(typeError)) {
                if (isHidden(it->path()))
                    continue;
                if (next.fresh)
                    pending.push_front({it->path(), true});
                else
                    pending.push_back({it->path(), false});
            } else if ((next.fresh || next.root) && it->is_regular_file(typeError)) {
                tell(FileWatchEvent{it->path().string(), true, true});
            }
        }
    }

    void walk() {
        for (std::size_t done = 0; done < kSlice && !pending.empty() && !stopped; ++done) {
            const Pending next = std::move(pending.front());
            pending.pop_front();
            addOne(next);
        }
    }

    // False when the descriptor is gone.
    bool readEvents() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t length = ::read(fd, buffer, sizeof buffer);
            if (length < 0 && errno == EINTR)
                continue;
            if (length < 0 && errno == EAGAIN)
                return true;
            if (length <= 0)
                return false;
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event) + event->len);
                handle(*event);
            }
        }
    }

    void handle(const inotify_event& event) {
        const auto folder = folders.find(event.wd);
        if (folder == folders.end())
            return;
        if ((event.mask & IN_IGNORED) != 0) {
            folders.erase(folder);
            count = folders.size();
            return;
        }
        if (event.len == 0)
            return;
        const fs::path path = fs::path(folder->second) / event.name;
        if ((event.mask & IN_ISDIR) != 0) {
            // A folder made now is a likelier paste target than what the walk still has to reach.
            if (!isHidden(path) && !limited)
                pending.push_front({path, true});
            return;
        }
        tell(FileWatchEvent{path.string(), true, true});
    }

    // A mount point below one of the roots, in no hidden or excluded folder: what is mounted there is watched.
    [[nodiscard]] bool takes(const fs::path& point) const {
        if (isExcluded(point))
            return false;
        for (const auto& root : roots) {
            const fs::path below = point.lexically_relative(root);
            if (below.empty() || *below.begin() == "..")
                continue;
            bool hidden = false;
            for (const auto& part : below)
                hidden = hidden || (part != "." && isHidden(part));
            if (!hidden)
                return true;
        }
        return false;
    }

    // Disks mounted since the last look go to the front of the walk: a folder mounted over an empty one hides
    // what the watch held there, and a mount in a folder not made yet has none.
    void readMounts() {
        auto now = readMountPoints(mounts);
        if (now.empty())
            return;
        for (const auto& point : now) {
            if (!limited && mountPoints.count(point) == 0 && takes(point))
                pending.push_front({fs::path(point), false, false});
        }
        mountPoints = std::move(now);
    }

    void tell(const FileWatchEvent& event) const {
        if (handler && !stopped)
            handler(event);
    }

    void stop() {
        stopped = true;
        const uint64_t one = 1;
        (void)!::write(wake, &one, sizeof one);
    }

    void run() {
        mountPoints = readMountPoints(mounts);
        // The table reports a change as an error or priority event; it is always readable.
        pollfd fds[3] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}, {mounts, POLLPRI, 0}};
        const nfds_t count = mounts >= 0 ? 3 : 2;
        for (;;) {
            if (::poll(fds, count, pending.empty() ? -1 : 0) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents != 0 || stopped)
                return;
            if (fds[0].revents != 0 && !readEvents())
                return;
            if (count == 3 && (fds[2].revents & (POLLPRI | POLLERR)) != 0)
                readMounts();
            walk();
        }
    }
};

// One file's closes after reads, on a thread of its own like a folder watch, for the same reasons.
struct InotifyFileWatcher::ReadWatch {
    int fd = -1;
    int wake = -1;
    std::function<void()> handler;
    std::atomic<bool> stopped{false};

    ~ReadWatch() {
        if (fd >= 0)
            ::close(fd);
        if (wake >= 0)
            ::close(wake);
    }

    void stop() {
        stopped = true;
        const uint64_t one = 1;
        (void)!::write(wake, &one, sizeof one);
    }

    void run() {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents != 0 || stopped)
                return;
            const ssize_t length = ::read(fd, buffer, sizeof buffer);
            if (length < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (length <= 0)
                return;
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                offset += ssize_t(sizeof(inotify_event) + event->len);
                if ((event->mask & IN_IGNORED) != 0)
                    return;
                if ((event->mask & IN_CLOSE_NOWRITE) != 0 && handler && !stopped)
                    handler();
            }
        }
    }
};

InotifyFileWatcher::InotifyFileWatcher(std::size_t maxFolders)
    : maxFolders_(maxFolders > 0 ? maxFolders : defaultMaxFolders()) {}

InotifyFileWatcher::~InotifyFileWatcher() {
    std::map<const void*, std::shared_ptr<Watch>> watches;
    {
        std::lock_guard lock(mutex_);
        watches.swap(watches_);
    }
    for (auto& [owner, watch] : watches)
        watch->stop();
    std::map<const void*, std::shared_ptr<ReadWatch>> reads;
    {
        std::lock_guard lock(mutex_);
        reads.swap(readWatches_);
    }
    for (auto& [owner, watch] : reads)
        watch->stop();
}

bool InotifyFileWatcher::startWatching(const void* owner, const std::vector<std::string>& paths,
                                       const std::vector<std::string>& excluded, Handler handler) {
    std::lock_guard lock(mutex_);
    if (watches_.count(owner) > 0)
        return false;
    auto watch = std::make_shared<Watch>();
    watch->fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch->fd >= 0) {
        watch->open = open_;
        ++*open_;
    }
    watch->wake = eventfd(0, EFD_CLOEXEC);
    if (watch->fd < 0 || watch->wake < 0 || paths.empty())
        return false;
    watch->maxFolders = maxFolders_;
    watch->excluded = excluded;
    watch->handler = std::move(handler);
    // Without the table the watch still runs; disks mounted later then go unseen.
    watch->mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    for (const auto& path : paths) {
        watch->pending.push_back({fs::path(path), false, true});
        watch->roots.emplace_back(fs::path(path).lexically_normal());
    }
    // The thread owns its watch and ends on its own: a folder on a hung mount may hold it in a system call for
    // as long as the mount hangs, and nobody waits for that. A handler may stop its own watch.
    std::thread([watch] { watch->run(); }).detach();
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
    watch->stop();
}

std::size_t InotifyFileWatcher::openDescriptors() const {
    return open_->load();
}

bool InotifyFileWatcher::isWatching(const void* owner) const {
    std::lock_guard lock(mutex_);
    return watches_.count(owner) > 0;
}

std::size_t InotifyFileWatcher::watchedFolders(const void* owner) const {
    std::lock_guard lock(mutex_);
    const auto found = watches_.find(owner);
    return found == watches_.end() ? 0 : found->second->count.load();
}

bool InotifyFileWatcher::watchReads(const void* owner, const std::string& file, std::function<void()> handler) {
    stopWatchingReads(owner);
    auto watch = std::make_shared<ReadWatch>();
    watch->fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    watch->wake = eventfd(0, EFD_CLOEXEC);
    if (watch->fd < 0 || watch->wake < 0 ||
        inotify_add_watch(watch->fd, file.c_str(), IN_CLOSE_NOWRITE | IN_DONT_FOLLOW) < 0)
        return false;
    watch->handler = std::move(handler);
    std::thread([watch] { watch->run(); }).detach();
    std::lock_guard lock(mutex_);
    readWatches_[owner] = std::move(watch);
    return true;
}

void InotifyFileWatcher::stopWatchingReads(const void* owner) {
    std::shared_ptr<ReadWatch> watch;
    {
        std::lock_guard lock(mutex_);
        auto found = readWatches_.find(owner);
        if (found == readWatches_.end())
            return;
        watch = found->second;
        readWatches_.erase(found);
    }
    watch->stop();
}
