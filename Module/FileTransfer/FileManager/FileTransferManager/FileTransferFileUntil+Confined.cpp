#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Platform/NoReplaceRename.h"
#include "Platform/StringFalsePositives.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr mode_t kFolderMode = 0755;

bool namesDrive(const std::string& component) {
    return component.size() >= 2 && component[1] == ':' &&
           ((component[0] >= 'A' && component[0] <= 'Z') || (component[0] >= 'a' && component[0] <= 'z'));
}

VELKOR_STRING_FALSE_POSITIVES_BEGIN
bool acceptable(const std::string& component) {
    return !component.empty() && component != "." && component != ".." && component.find('\0') == std::string::npos &&
           !namesDrive(component);
}
VELKOR_STRING_FALSE_POSITIVES_END

std::vector<std::string> components(const fs::path& relative) {
    std::vector<std::string> parts;
    for (const auto& part : relative)
        parts.push_back(part.string());
    return parts;
}

// One step down from `folder`, never through a link; makes the folder first when asked.
FileTransferFileHandle stepInto(int folder, const std::string& name, bool create) {
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder, name.c_str(), flags);
    if (fd < 0 && errno == ENOENT && create) {
        if (::mkdirat(folder, name.c_str(), kFolderMode) != 0 && errno != EEXIST)
            return FileTransferFileHandle(-errno);
        fd = ::openat(folder, name.c_str(), flags);
    }
    if (fd < 0) {
        // A link or a file where a folder should be.
        const int error = errno == ELOOP || errno == ENOTDIR ? EEXIST : errno;
        return FileTransferFileHandle(-error);
    }
    return FileTransferFileHandle(fd);
}

// A name that keeps being taken between the pick and the rename is given up after this many picks.
constexpr int kRenameAttempts = 64;

} // namespace

std::optional<fs::path> FileTransferFileUntil::confinedPath(std::string_view peerPath) {
    if (peerPath.find('\0') != std::string_view::npos)
        return std::nullopt;
    const std::string decoded = decodePercentEncoding(peerPath);
    if (decoded.empty() || decoded.front() == '/')
        return std::nullopt;
    fs::path relative;
    std::size_t start = 0;
    while (true) {
        const auto slash = decoded.find('/', start);
        const std::string component =
            decoded.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!acceptable(component))
            return std::nullopt;
        relative /= component;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return relative;
}

FileTransferFileHandle FileTransferFileUntil::openFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return FileTransferFileHandle(fd < 0 ? -errno : fd);
}

FileTransferFileHandle FileTransferFileUntil::openConfinedParent(int folder, const fs::path& relative,
                                                                 bool createFolders) {
    const auto parts = components(relative);
    if (parts.empty())
        return FileTransferFileHandle(-EINVAL);
    for (const auto& part : parts) {
        if (!acceptable(part) || part == "/")
            return FileTransferFileHandle(-EINVAL);
    }
    const int start = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (start < 0)
        return FileTransferFileHandle(-errno);
    FileTransferFileHandle current(start);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        auto next = stepInto(current.get(), parts[i], createFolders);
        if (!next.valid())
            return next;
        current = std::move(next);
    }
    return current;
}

FileTransferFileHandle FileTransferFileUntil::openConfined(int folder, const fs::path& relative, int flags, mode_t mode,
                                                           bool createFolders) {
    auto parent = openConfinedParent(folder, relative, createFolders);
    if (!parent.valid())
        return parent;
    const int fd = ::openat(parent.get(), relative.filename().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    return FileTransferFileHandle(fd < 0 ? -errno : fd);
}

std::string FileTransferFileUntil::uniqueFileNameAt(int folder, const std::string& name) {
    return firstFreeName(
        name,
        [folder](const std::string& candidate) {
            struct stat info {};
            return ::fstatat(folder, candidate.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
        },
        nameMaxAt(folder));
}

std::optional<std::string> FileTransferFileUntil::renameToFreeName(int folder, const std::string& from,
                                                                   const std::string& wanted) {
    // A name longer than this file system takes could never be made: it is cut as a numbered one is.
    std::string name = numberedName(wanted, 0, nameMaxAt(folder));
    int result = EEXIST;
    for (int attempt = 0; attempt < kRenameAttempts && result == EEXIST; ++attempt) {
        struct stat info {};
        if (attempt > 0 || ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
            name = uniqueFileNameAt(folder, wanted);
        result = NoReplaceRename::rename(folder, from.c_str(), folder, name.c_str());
    }
    if (result != 0)
        return std::nullopt;
    return name;
}

int FileTransferFileUntil::createConfinedFolders(int folder, const fs::path& relative) {
    auto parent = openConfinedParent(folder, relative, true);
    if (!parent.valid())
        return parent.error();
    auto last = stepInto(parent.get(), relative.filename().string(), true);
    return last.error();
}

int FileTransferFileUntil::removeItemAt(int folder, const std::string& name) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return -errno;
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(folder, name.c_str(), 0) == 0 ? 0 : -errno;
    // A folder is emptied through its own descriptor, so a link inside it is removed, never followed.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    int result = errno != 0 ? -errno : 0;
    for (const auto& inner : names) {
        if (result != 0)
            break;
        result = removeItemAt(::dirfd(listing), inner);
    }
    ::closedir(listing);
    if (result != 0)
        return result;
    return ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : -errno;
}

int FileTransferFileUntil::removeConfined(int folder, const fs::path& relative) {
    auto parent = openConfinedParent(folder, relative, false);
    if (!parent.valid())
        return parent.error();
    return removeItemAt(parent.get(), relative.filename().string());
}
