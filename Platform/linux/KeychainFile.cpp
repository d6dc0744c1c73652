#include "Platform/linux/KeychainFile.h"

#include "Platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        text.push_back(kHex[c >> 4]);
        text.push_back(kHex[c & 0xF]);
    }
    return text;
}

int nibble(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unhex(std::string_view text) {
    if (text.size() % 2)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = nibble(text[i]);
        int low = nibble(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

} // namespace

KeychainFile::KeychainFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

// The folder must be a real folder of this user; a link planted in its place is refused, not followed.
bool KeychainFile::prepareFolder() const {
    std::error_code error;
    std::filesystem::create_directories(folder_.parent_path(), error);
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(folder_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder_.c_str(), 0700) != 0)
        return false;
    return true;
}

std::optional<KeychainFile::Items> KeychainFile::load() {
    Items items;
    damaged_.clear();
    int fd = ::open(path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::optional<Items>(items) : std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return std::nullopt;
    }
    if ((info.st_mode & 0777) != 0600)
        ::fchmod(fd, 0600);
    std::string content;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);

    // One item a line: service, account and value in hexadecimal, separated by blanks.
    std::string_view rest(content);
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::vector<std::string_view> fields;
        for (size_t start = 0; start <= line.size();) {
            size_t blank = line.find(' ', start);
            fields.push_back(line.substr(start, blank == std::string_view::npos ? line.size() - start : blank - start));
            if (blank == std::string_view::npos)
                break;
            start = blank + 1;
        }
        if (line.empty())
            continue;
        std::optional<std::string> service, account, value;
        if (fields.size() == 3) {
            service = unhex(fields[0]);
            account = unhex(fields[1]);
            value = unhex(fields[2]);
        }
        if (service && account && value)
            items[{*service, *account}] = *value;
        else
            damaged_.emplace_back(line);
    }
    return items;
}

bool KeychainFile::store(const Items& items) const {
    if (!prepareFolder())
        return false;
    std::string content;
    for (const auto& [name, value] : items)
        content += hex(name.first) + ' ' + hex(name.second) + ' ' + hex(value) + '\n';
    // Whatever could not be read may still be someone's secret in a form we do not know: it stays.
    for (const auto& line : damaged_)
        content += line + '\n';

    return !AtomicFile::write(path(), content, 0600);
}
