#pragma once

#include "tests/support/ScratchFolder.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

extern char** environ;

// Packages and installations for the updater's tests.
namespace UpdaterFixtures {

struct ZipEntry {
    std::string name;
    std::string contents;
    // Unix mode bits as a zip made on Unix records them (type included); 0 leaves them out.
    unsigned mode = S_IFREG | 0644;
};

inline bool makeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    for (const auto& entry : entries) {
        zip_fileinfo info{};
        info.external_fa = uLong(entry.mode) << 16;
        const uLong madeOnUnix = (3u << 8) | 20u;
        if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    madeOnUnix, 0, 1) != ZIP_OK)
            return false;
        if (!entry.contents.empty() &&
            zipWriteInFileInZip(zip, entry.contents.data(), unsigned(entry.contents.size())) != ZIP_OK)
            return false;
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

// An installation folder as `cmake --install` lays it out, with the given program as bin/<appName>.
inline std::vector<ZipEntry> installationEntries(const std::string& prefix, const std::string& version,
                                                 const std::string& program, const std::string& appName = "Velkor") {
    return {
        {prefix + "bin/", "", S_IFDIR | 0755},
        {prefix + "bin/" + appName, program, S_IFREG | 0755},
        {prefix + "bin/VelkorUpdater", "updater " + version, S_IFREG | 0755},
        {prefix + "lib/libfixture.so", "library " + version},
        {prefix + "share/velkor/version", version},
    };
}

inline void writeInstallation(const std::filesystem::path& root, const std::string& version, const std::string& program,
                              const std::string& appName = "Velkor") {
    for (const auto& entry : installationEntries("", version, program, appName)) {
        const auto path = root / entry.name;
        if (S_ISDIR(entry.mode)) {
            std::filesystem::create_directories(path);
            continue;
        }
        ScratchFolder::write(path, entry.contents);
        std::filesystem::permissions(path, std::filesystem::perms(entry.mode & 0777));
    }
}

#ifdef UPDATER_FIXTURE_APP
inline std::string fixtureProgram() {
    return ScratchFolder::read(UPDATER_FIXTURE_APP);
}
#endif

// Fixture programs announce themselves as "fixture <version> <pid>" in a FIFO named by VELKOR_FIXTURE_FIFO, which
// every program started afterwards inherits, however many hands it passes through.
class ProgramOutput final {
public:
    static constexpr const char* kVariable = "VELKOR_FIXTURE_FIFO";

    ProgramOutput() {
        fifo_ = folder_ / "announcements";
        if (::mkfifo(fifo_.c_str(), 0600) == 0)
            // Read and write: the listener never sees an end while no program has it open.
            fd_ = ::open(fifo_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ::setenv(kVariable, fifo_.c_str(), 1);
    }
    ~ProgramOutput() {
        ::unsetenv(kVariable);
        for (pid_t pid : announced_)
            ::kill(pid, SIGKILL);
        if (fd_ >= 0)
            ::close(fd_);
    }
    ProgramOutput(const ProgramOutput&) = delete;
    ProgramOutput& operator=(const ProgramOutput&) = delete;

    pid_t start(const std::filesystem::path& program, const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> all{program.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            pid = -1;
        return pid;
    }

    // The version the next fixture program announces; empty when none does within the limit. A blocking wait on
    // the FIFO, not a measurement.
    std::string nextFixtureVersion(int limitMilliseconds = 30000) {
        for (;;) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                const std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (!line.starts_with("fixture "))
                    continue;
                const size_t space = line.rfind(' ');
                announced_.push_back(pid_t(std::stol(line.substr(space + 1))));
                return line.substr(8, space - 8);
            }
            pollfd polled{fd_, POLLIN, 0};
            if (::poll(&polled, 1, limitMilliseconds) <= 0)
                return {};
            char chunk[512];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            buffer_.append(chunk, size_t(n));
        }
    }

    [[nodiscard]] pid_t lastAnnounced() const { return announced_.empty() ? -1 : announced_.back(); }

private:
    ScratchFolder folder_;
    std::filesystem::path fifo_;
    int fd_ = -1;
    std::string buffer_;
    std::vector<pid_t> announced_;
};

// The wait status of a child started by ProgramOutput::start.
inline int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace UpdaterFixtures
