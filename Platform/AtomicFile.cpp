/*
 * Replaces a file by writing a temporary one in the same folder, syncing it and renaming it over
 * the target. Errors before the rename completes remove the temporary file and are returned with
 * the step that failed.
 */
#include "Platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

Error failure(int code, const fs::path& path, const char* step) {
    return Error(std::string(AtomicFile::errorDomain), code,
                 std::string("could not ") + step + " " + path.string() + ": " + std::strerror(code));
}

// The process id separates processes and the counter separates calls within one. The random part
// makes a clash with a leftover file of an earlier process unlikely.
std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 random{std::random_device{}()};
    return std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(random() % 100000);
}

// write() may accept only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. On failure errno is left for the caller to read.
bool writeAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

std::optional<Error> AtomicFile::write(const fs::path& path, std::string_view contents, std::optional<mode_t> mode) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0;

    fs::path temporary;
    int fd = -1;
    // Only a name that is already taken is retried, up to five times with a new suffix; any other
    // error returns at once.
    for (int attempt = 0; attempt < 5 && fd < 0; ++attempt) {
        // A hidden name beside the target, so the rename never crosses file systems.
        temporary = folder / ("." + path.filename().string() + ".tmp-" + uniqueSuffix());
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
        if (fd < 0 && errno != EEXIST)
            return failure(errno, path, "create a temporary file for");
    }
    if (fd < 0)
        return failure(EEXIST, path, "create a temporary file for");

    int error = 0;
    if (!writeAll(fd, contents))
        error = errno;
    // open() filters the mode through the umask, so the exact mode is set here. For a replaced
    // file the mask drops the file type bits: 0100644 becomes 0644.
    if (!error && mode)
        ::fchmod(fd, *mode);
    else if (!error && replacing)
        ::fchmod(fd, existing.st_mode & 07777);
    // The data must be on disk before the rename, or a crash could leave the target name on
    // incomplete contents.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    // Runs even after an error so the descriptor is not leaked, but the first error is the one
    // kept.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        return failure(error, path, "write");
    }
    // The rename itself reaches the disk with the folder.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}
