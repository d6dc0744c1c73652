#include "updater/Installer/PackageUnzipper.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <vector>

namespace fs = std::filesystem;

namespace VelkorUpdater {

namespace {

constexpr unsigned kUnixHost = 3;
constexpr size_t kChunk = 65536;

struct ZipFile {
    explicit ZipFile(const fs::path& path) : handle(unzOpen64(path.c_str())) {}
    ~ZipFile() {
        if (handle)
            unzClose(handle);
    }
    unzFile handle;
};

using Failure = PackageUnzipper::Failure;

Failure refused(const std::string& what, int code) {
    return Failure{what + ": " + std::strerror(code), code};
}

std::optional<Failure> writeEntry(unzFile zip, const fs::path& file, mode_t mode, std::uint64_t declared,
                                  std::uint64_t& total, std::uint64_t maxTotal) {
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return Failure{"cannot read the entry " + file.string()};
    // O_EXCL: a name met twice is refused instead of overwriting what the first one wrote.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        const int code = errno;
        unzCloseCurrentFile(zip);
        return refused("cannot create " + file.string(), code);
    }
    std::vector<char> buffer(kChunk);
    std::uint64_t written = 0;
    std::optional<Failure> failure;
    for (;;) {
        const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
        if (n < 0) {
            failure = Failure{"the entry " + file.string() + " is damaged"};
            break;
        }
        if (n == 0)
            break;
        written += std::uint64_t(n);
        total += std::uint64_t(n);
        // The sizes in the directory are the archive's word only; the bytes that come out are what counts.
        if (written > declared || total > maxTotal) {
            failure = Failure{"the archive unpacks to more than it declares"};
            break;
        }
        for (int done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                failure = refused("cannot write " + file.string(), w < 0 ? errno : ENOSPC);
                break;
            }
            done += int(w);
        }
        if (failure)
            break;
    }
    // A network file system may tell of a full disk or quota only now.
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = refused("cannot write " + file.string(), errno);
    // Closing checks the entry's CRC.
    if (unzCloseCurrentFile(zip) != UNZ_OK && !failure)
        failure = Failure{"the entry " + file.string() + " fails its check"};
    return failure;
}

} // namespace

bool PackageUnzipper::isSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return false;
    if (name.back() == '/')
        name.remove_suffix(1);
    if (name.empty())
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        const std::string_view part = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

std::optional<PackageUnzipper::Failure> PackageUnzipper::unpack(const fs::path& archive, const fs::path& target,
                                                                Limits limits) {
    ZipFile zip(archive);
    if (!zip.handle)
        return Failure{"not a zip archive: " + archive.string()};
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip.handle, &global) != UNZ_OK)
        return Failure{"cannot read the archive's directory"};
    if (global.number_entry > limits.maxEntries)
        return Failure{"the archive holds too many entries"};

    std::uint64_t declaredTotal = 0;
    std::uint64_t total = 0;
    std::error_code error;
    int step = unzGoToFirstFile(zip.handle);
    for (; step == UNZ_OK; step = unzGoToNextFile(zip.handle)) {
        unz_file_info64 info{};
        char name[4096];
        if (unzGetCurrentFileInfo64(zip.handle, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Failure{"cannot read an entry of the archive"};
        if (info.size_filename >= sizeof name)
            return Failure{"an entry name is too long"};
        const std::string_view entry(name);
        if (entry.size() != info.size_filename || !isSafeEntryName(entry))
            return Failure{"unsafe entry name: " + std::string(entry)};

        const mode_t mode = (info.version >> 8) == kUnixHost ? mode_t(info.external_fa >> 16) : 0;
        const bool folder = entry.back() == '/' || S_ISDIR(mode);
        if (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode))
            return Failure{"not a plain file or folder: " + std::string(entry)};
        declaredTotal += info.uncompressed_size;
        if (declaredTotal > limits.maxTotalBytes)
            return Failure{"the archive unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes"};

        const fs::path path = target / fs::path(std::string(entry)).relative_path();
        if (folder) {
            fs::create_directories(path, error);
            if (error)
                return Failure{"cannot create " + path.string() + ": " + error.message(), error.value()};
            continue;
        }
        fs::create_directories(path.parent_path(), error);
        if (error)
            return Failure{"cannot create " + path.parent_path().string() + ": " + error.message(), error.value()};
        // Only the executable bit is taken from the archive; no set-id bits, no group or world write.
        const mode_t fileMode = (mode & S_IXUSR) ? 0755 : 0644;
        if (auto failure = writeEntry(zip.handle, path, fileMode, info.uncompressed_size, total, limits.maxTotalBytes))
            return failure;
    }
    if (step != UNZ_END_OF_LIST_OF_FILE)
        return Failure{"cannot walk the archive's directory"};
    return std::nullopt;
}

} // namespace VelkorUpdater
