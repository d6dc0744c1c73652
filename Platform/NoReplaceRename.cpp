#include "Platform/NoReplaceRename.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The answers of a file system that does not know the flag, as opposed to one that refused this rename.
bool flagUnknown(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The answers of a file system, or a setting, that makes no hard links here.
bool linkUnavailable(int error) {
    return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK ||
           error == EINVAL;
}

bool sameItem(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in `folder` is still the item `claimed`.
bool stillClaimed(int folder, const char* name, const struct stat& claimed) {
    struct stat now {};
    return ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameItem(now, claimed);
}

// A hard link takes the new name only when it is free, atomically; the old name then goes.
int byLink(int fromFolder, const char* from, int toFolder, const char* to) {
    if (::linkat(fromFolder, from, toFolder, to, 0) != 0)
        return errno;
    if (::unlinkat(fromFolder, from, 0) == 0)
        return 0;
    const int error = errno;
    // The item keeps its old name only: the new one, if it is still the link just made, goes again.
    struct stat item {};
    if (::fstatat(fromFolder, from, &item, AT_SYMLINK_NOFOLLOW) == 0 && stillClaimed(toFolder, to, item))
        ::unlinkat(toFolder, to, 0);
    return error;
}

// The new name is claimed by an empty item made only when the name is free (O_EXCL, mkdir); a plain rename then
// replaces that claim and nothing else. A rename of a folder replaces only an empty folder, so whatever another
// program puts into the claim meanwhile stops it. A file's claim is checked just before the rename: only a
// program that removes the claim and puts its own item there in that instant could be replaced.
int byClaim(int fromFolder, const char* from, int toFolder, const char* to, bool folder) {
    if (folder) {
        if (::mkdirat(toFolder, to, 0700) != 0)
            return errno;
    } else {
        const int fd = ::openat(toFolder, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        ::close(fd);
    }
    struct stat claim {};
    if (::fstatat(toFolder, to, &claim, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? EEXIST : errno;
    if ((!folder && claim.st_size != 0) || !stillClaimed(toFolder, to, claim))
        return EEXIST;
    if (::renameat(fromFolder, from, toFolder, to) == 0)
        return 0;
    int error = errno;
    if (error == ENOTEMPTY)
        error = EEXIST;
    if (stillClaimed(toFolder, to, claim))
        ::unlinkat(toFolder, to, folder ? AT_REMOVEDIR : 0);
    return error;
}

} // namespace

int NoReplaceRename::rename(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    const int refused = errno;
    if (!flagUnknown(refused))
        return refused;
    struct stat item {};
    if (::fstatat(fromFolder, from, &item, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    // A folder cannot be hard-linked.
    const bool folder = S_ISDIR(item.st_mode);
    if (!folder) {
        const int linked = byLink(fromFolder, from, toFolder, to);
        if (!linkUnavailable(linked))
            return linked;
    }
    return byClaim(fromFolder, from, toFolder, to, folder);
}
