#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/PercentEncoding.h"
#include "Platform/Paths.h"
#include "Platform/ProgramExit.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogPrefix = "文件传输log-";

// Entries of one folder by name, so that transfers list files in the same order on every run.
std::vector<fs::directory_entry> sortedEntries(const fs::path& directory, std::error_code& error) {
    std::vector<fs::directory_entry> entries;
    fs::directory_iterator it(directory, error);
    if (error)
        return entries;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return {};
        entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

bool isInside(const fs::path& target, const fs::path& root) {
    const auto [end, _] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return end == root.end();
}

// Walks a folder for forEachFile. A link is followed only when what it names lies inside `root`, the chosen folder
// as resolved: a folder elsewhere (once /etc) is not the user's to send. A link to a folder that is being walked
// already (`chain`, resolved) would loop: it is left out as well. Whatever is left out is told to `leftOut`.
bool visitBelow(const fs::path& directory, const fs::path& root, std::vector<fs::path>& chain,
                const FileTransferFileUntil::FileVisitor& visit, const FileTransferFileUntil::FileVisitor& leftOut) {
    // The folder's own entries are listed as they are, a link that names nothing included; deeper ones only when
    // they exist.
    const bool top = chain.size() == 1;
    const auto skip = [&leftOut](const fs::path& item) { return !leftOut || leftOut(item); };
    std::error_code error;
    for (const auto& entry : sortedEntries(directory, error)) {
        std::error_code ignored;
        const bool isLink = entry.is_symlink(ignored);
        const auto status = fs::status(entry.path(), ignored);
        if (!fs::exists(status)) {
            if (top ? !visit(entry.path()) : isLink && !skip(entry.path()))
                return false;
            continue;
        }
        std::optional<fs::path> resolved;
        if (isLink) {
            resolved = fs::canonical(entry.path(), ignored);
            if (ignored || !isInside(*resolved, root)) {
                if (!skip(entry.path()))
                    return false;
                continue;
            }
        }
        if (fs::is_directory(status)) {
            const auto real = resolved ? *resolved : fs::canonical(entry.path(), ignored);
            if (ignored)
                continue;
            if (std::find(chain.begin(), chain.end(), real) != chain.end()) {
                if (!skip(entry.path()))
                    return false;
                continue;
            }
            chain.push_back(real);
            const bool walked = visitBelow(entry.path(), root, chain, visit, leftOut);
            chain.pop_back();
            if (!walked)
                return false;
            continue;
        }
        if (!visit(entry.path()))
            return false;
    }
    return true;
}

// A short, stable digest of a name (FNV-1a), in hexadecimal.
std::string digestOf(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

} // namespace

FileTransferFileUntil::FileDetail FileTransferFileUntil::getFileDetailInfo(const fs::path& path) {
    struct stat info {};
    const bool found = ::stat(path.c_str(), &info) == 0;
    const int error = errno;
    // A stat in a hung mount may return after the program began to end: the log is gone by then.
    const auto pass = ProgramExit::enter();
    if (!pass)
        return {};
    if (!found) {
        Log::info(std::string(kLogPrefix) + "读取文件属性失败:" + path.string() + " " +
                  std::error_code(error, std::generic_category()).message());
        return {};
    }
    FileDetail detail;
    detail.size = static_cast<uint64_t>(info.st_size);
    detail.modificationTime =
        static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
    Log::debug(std::string(kLogPrefix) + "文件属性:" + path.string() + " size:" + std::to_string(*detail.size) +
               " time:" + std::to_string(*detail.modificationTime));
    return detail;
}

bool FileTransferFileUntil::removeFilePath(const fs::path& path) {
    std::error_code error;
    const auto removed = fs::remove_all(path, error);
    if (error || removed == 0 || removed == static_cast<std::uintmax_t>(-1)) {
        Log::info(std::string(kLogPrefix) + "删除失败:" + path.string() + " " +
                  (error ? error.message() : std::string("no such item")));
        return false;
    }
    return true;
}

bool FileTransferFileUntil::removeFile(const std::string& url) {
    const auto path = filePath(url);
    if (!path) {
        Log::info(std::string(kLogPrefix) + "删除失败, 不是文件地址:" + url);
        return false;
    }
    return removeFilePath(*path);
}

bool FileTransferFileUntil::isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool FileTransferFileUntil::forEachFile(const fs::path& path, const FileVisitor& visit, const FileVisitor& leftOut) {
    if (!isDirectory(path))
        return visit(path);
    std::error_code error;
    const auto root = fs::canonical(path, error);
    if (error)
        return true;
    std::vector<fs::path> chain{root};
    return visitBelow(path, root, chain, visit, leftOut);
}

std::string FileTransferFileUntil::leftOutNames(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 3;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
        text += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > kShown)
        text += " (+" + std::to_string(names.size() - kShown) + ")";
    return text;
}

std::vector<fs::path> FileTransferFileUntil::getFiles(const fs::path& path) {
    if (isDirectory(path))
        return getAllFiles(path);
    return {path};
}

std::vector<fs::path> FileTransferFileUntil::getAllFiles(const fs::path& directory) {
    std::vector<fs::path> files;
    if (!isDirectory(directory))
        return files;
    (void)forEachFile(directory, [&files](const fs::path& file) {
        files.push_back(file);
        return true;
    });
    return files;
}

std::vector<std::string> FileTransferFileUntil::getAllFilePaths(const fs::path& directory) {
    std::vector<std::string> paths;
    if (!isDirectory(directory))
        return paths;
    (void)forEachFile(directory, [&paths](const fs::path& file) {
        paths.push_back(file.string());
        return true;
    });
    return paths;
}

std::string FileTransferFileUntil::relativePath(const fs::path& path, const std::string& basePath) {
    const std::string text = path.string();
    if (basePath.empty())
        return path.filename().string();
    const auto at = text.rfind(basePath);
    if (at == std::string::npos)
        return {};
    std::string rest = text.substr(at + basePath.size());
    const auto first = rest.find_first_not_of('/');
    if (first == std::string::npos)
        return {};
    const auto last = rest.find_last_not_of('/');
    return rest.substr(first, last - first + 1);
}

std::string FileTransferFileUntil::decodePercentEncoding(std::string_view text) {
    std::string current(text);
    // Each round shortens the text, so this ends.
    while (auto decoded = PercentEncoding::decode(current, false)) {
        if (*decoded == current)
            break;
        current = std::move(*decoded);
    }
    std::string slashed;
    slashed.reserve(current.size());
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (current[i] != '\\') {
            slashed += current[i];
            continue;
        }
        slashed += '/';
        while (i + 1 < current.size() && current[i + 1] == '\\')
            ++i;
    }
    if (!slashed.empty() && slashed.front() == '/')
        slashed.erase(0, 1);
    return slashed;
}

std::string FileTransferFileUntil::downloadingName(const std::string& name, std::size_t nameMax) {
    std::string twin = name + std::string(kDownloadingSuffix);
    if (twin.size() <= nameMax)
        return twin;
    // The start of the name stays, so the file is still known by it; the digest keeps apart long names that share
    // their start.
    const std::string mark = "~" + digestOf(name);
    const std::size_t fixed = mark.size() + kDownloadingSuffix.size();
    std::size_t keep = nameMax > fixed ? std::min(nameMax - fixed, name.size()) : 0;
    // Never inside a UTF-8 character.
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.substr(0, keep) + mark + std::string(kDownloadingSuffix);
}

std::string FileTransferFileUntil::finalNameOf(const std::string& twin, const std::string& expected,
                                               std::size_t nameMax) {
    if (!expected.empty() && downloadingName(expected, nameMax) == twin)
        return expected;
    std::string name = twin;
    if (const auto at = name.rfind(kDownloadingSuffix); at != std::string::npos)
        name.erase(at, kDownloadingSuffix.size());
    return name;
}

std::size_t FileTransferFileUntil::nameMaxAt(int folder) {
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    return limit > 0 ? std::size_t(limit) : kNameMax;
}

std::size_t FileTransferFileUntil::nameMaxOf(const fs::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? std::size_t(limit) : kNameMax;
}

std::string FileTransferFileUntil::uniqueFileName(const fs::path& directory, const std::string& name) {
    return firstFreeName(
        name,
        [&directory](const std::string& candidate) {
            std::error_code error;
            return fs::exists(fs::symlink_status(directory / candidate, error));
        },
        nameMaxOf(directory));
}

std::string FileTransferFileUntil::numberedName(const std::string& name, uint64_t n, std::size_t nameMax) {
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot != 0 && dot + 1 < name.size();
    std::string base = hasExtension ? name.substr(0, dot) : name;
    const std::string number = n == 0 ? std::string() : "(" + std::to_string(n) + ")";
    std::string tail = number;
    if (hasExtension)
        tail += name.substr(dot);
    // An extension too long to keep beside one letter of the base is cut with the rest.
    if (tail.size() + 1 > nameMax) {
        base = name;
        tail = number;
    }
    if (base.size() + tail.size() > nameMax) {
        std::size_t keep = nameMax > tail.size() ? nameMax - tail.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            --keep;
        base.resize(keep);
    }
    return base + tail;
}

std::string FileTransferFileUntil::firstFreeName(const std::string& name,
                                                 const std::function<bool(const std::string&)>& taken,
                                                 std::size_t nameMax) {
    const auto free = [&taken, nameMax](const std::string& candidate) {
        return !taken(candidate) && !taken(downloadingName(candidate, nameMax));
    };
    if (const auto fitted = numberedName(name, 0, nameMax); free(fitted))
        return fitted;
    for (uint64_t n = 1;; ++n) {
        std::string candidate = numberedName(name, n, nameMax);
        if (free(candidate))
            return candidate;
    }
}

std::string FileTransferFileUntil::fileURL(const fs::path& path) {
    std::string url = "file://";
    const std::string text = path.string();
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto slash = text.find('/', start);
        const auto end = slash == std::string::npos ? text.size() : slash;
        // The encoder reads an empty text as a C string, so empty segments are skipped.
        if (end > start)
            url += PercentEncoding::encode(std::string_view(text).substr(start, end - start));
        if (slash == std::string::npos)
            break;
        url += '/';
        start = slash + 1;
    }
    return url;
}

fs::path FileTransferFileUntil::localPath(const std::string& url) {
    return filePath(url).value_or(fs::path(url));
}

std::optional<fs::path> FileTransferFileUntil::filePath(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.substr(0, scheme.size()) != scheme)
        return std::nullopt;
    auto rest = url.substr(scheme.size());
    // "file://localhost/x" names the same file as "file:///x".
    if (rest.substr(0, 9) == "localhost")
        rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    auto decoded = PercentEncoding::decode(rest, false);
    if (!decoded || decoded->find('\0') != std::string::npos)
        return std::nullopt;
    return fs::path(*decoded);
}

std::optional<uint64_t> FileTransferFileUntil::freeSpace(const fs::path& target) {
    fs::path probe = target;
    std::error_code error;
    while (!probe.empty() && !fs::exists(probe, error)) {
        const auto parent = probe.parent_path();
        if (parent == probe)
            break;
        probe = parent;
    }
    if (probe.empty())
        probe = ".";
    struct statvfs info {};
    if (::statvfs(probe.c_str(), &info) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

fs::path FileTransferFileUntil::documentsFolder() {
    return Paths::documents();
}
