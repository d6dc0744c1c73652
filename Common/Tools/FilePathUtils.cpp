/*
 * Builds the program's own paths by adding one process-wide folder name to the platform's base
 * folders. The name sits behind a mutex and is read again on each call, so a path handed out
 * before setProgramFolderName does not change afterwards. Only applicationSupportPath touches the
 * disk.
 */
#include "Common/Tools/FilePathUtils.h"

#include "Platform/Paths.h"
#include "Platform/PrivateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::mutex gMutex;
std::string gProgramFolderName;
} // namespace

namespace {
fs::path withProgramName(const fs::path& base) {
    std::string name;
    {
        // Copies the name so that the lock is not held while the path is put together.
        std::lock_guard lock(gMutex);
        name = gProgramFolderName;
    }
    return name.empty() ? base : base / name;
}
} // namespace

fs::path FilePathUtils::programFolder() {
    return withProgramName(Paths::applicationSupport());
}

fs::path FilePathUtils::programStateFolder() {
    return withProgramName(Paths::state());
}

void FilePathUtils::setProgramFolderName(std::string name) {
    std::lock_guard lock(gMutex);
    gProgramFolderName = std::move(name);
}

std::string FilePathUtils::applicationSupportPath(const std::string& name, bool create) {
    const fs::path path = programFolder() / name;
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone counts as existing and
    // nothing is created in its place.
    if (!fs::exists(fs::symlink_status(path, error))) {
        if (create) {
            (void)PrivateFile::createFolder(path);
        } else if (PrivateFile::createFolder(path.parent_path())) {
            // Without O_TRUNC, a file that another process creates after the check keeps its
            // contents.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0)
                ::close(fd);
        }
    }
    return path.string();
}
