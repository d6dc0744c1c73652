/*
 * Replaces files by writing a temporary one, syncing it and renaming it over the target; a failed
 * step removes the temporary file and leaves the target as it was. The path overload picks the
 * temporary name and calls the other.
 */
#include "Platform/PrivateFile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

bool PrivateFile::write(const char* path, const char* temporaryPath, std::string_view contents) noexcept {
    const int fd = ::open(temporaryPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // An earlier temporary file left by another user's umask keeps its mode: make sure of ours.
    bool ok = ::fchmod(fd, 0600) == 0;
    const char* data = contents.data();
    size_t left = contents.size();
    // A write may take only part: with 4 of 10 bytes written, the next round sends the remaining
    // 6.
    while (ok && left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // Synced before the rename, so the new name does not appear ahead of its contents after a
    // crash.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it also runs when ok is already false.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporaryPath, path) == 0)
        return true;
    ::unlink(temporaryPath);
    return false;
}

bool PrivateFile::write(const fs::path& path, std::string_view contents) {
    static std::atomic<unsigned> counter{0};
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Process id and counter keep simultaneous writers apart: a/b in process 42 starts with
    // a/.b.tmp-42-0.
    const fs::path temporary = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(counter++));
    return write(path.c_str(), temporary.c_str(), contents);
}

bool PrivateFile::createFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    if (folder.has_parent_path() && folder.parent_path() != folder && !createFolder(folder.parent_path()))
        return false;
    // Another process may make the folder after the check above, hence EEXIST counts as success.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}
