/*
 * Takes a user id and a device id out of a small JSON file that can be read once. take() checks
 * the folder, opens the file, checks what it opened, reads it, deletes it and only then parses, so
 * a file with broken JSON is gone as well.
 */
#include "updater/Common/IdentityFile.h"

#include <cerrno>
#include <fcntl.h>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace VelkorUpdater {

namespace {

// The mask covers the set-id and sticky bits too, so 0644 and 04600 are both refused.
bool isPrivateFileOfUser(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0600;
}

std::optional<std::string> text(const rapidjson::Document& document, const char* key) {
    auto found = document.FindMember(key);
    if (found == document.MemberEnd() || !found->value.IsString())
        return std::nullopt;
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

} // namespace

std::optional<UpdaterIdentity> IdentityFile::take(const fs::path& file, const fs::path& expectedFolder) {
    if (file.empty() || expectedFolder.empty())
        return std::nullopt;
    std::error_code error;
    const fs::path folder = fs::canonical(expectedFolder, error);
    if (error)
        return std::nullopt;
    // Only the parent is resolved; resolving the whole path would follow a link at the file's own
    // name, which O_NOFOLLOW below refuses.
    const fs::path parent = fs::canonical(fs::absolute(file, error).parent_path(), error);
    if (error || parent != folder)
        return std::nullopt;
    const fs::path path = folder / file.filename();

    // O_NONBLOCK keeps the open from waiting on a pipe with no writer; the regular-file check then
    // turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    // The checks use the descriptor, so they describe the very file that will be read. A size of
    // 4096 passes, 4097 does not.
    if (::fstat(fd, &status) != 0 || !isPrivateFileOfUser(status) || status.st_size > off_t(kMaxBytes)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string contents(size_t(status.st_size), '\0');
    size_t done = 0;
    // read() may deliver less than asked, so it repeats; an interrupted call is retried, and an
    // early end or an error keeps just the bytes read so far.
    while (done < contents.size()) {
        const ssize_t n = ::read(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    contents.resize(done);
    // Read once: the ids are not left lying around whatever the contents were.
    ::unlink(path.c_str());

    rapidjson::Document document;
    document.Parse(contents.data(), contents.size());
    if (document.HasParseError() || !document.IsObject())
        return std::nullopt;
    auto userID = text(document, "userID");
    auto deviceID = text(document, "deviceID");
    if (!userID || !deviceID)
        return std::nullopt;
    return UpdaterIdentity{std::move(*userID), std::move(*deviceID)};
}

} // namespace VelkorUpdater
