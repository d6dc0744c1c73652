#pragma once

// A folder on a FUSE mount whose server can be stopped and let run again, as a network mount stalls while its
// server is away and answers once it is back: bindfs mirrors `source` at `at`, and stop() holds the bindfs process
// (SIGSTOP), so that whatever enters the mount waits in the kernel until resume(). Needs bindfs and the right to
// mount; without them ok() is false and the caller skips. The source folder is the mount's own disk: it can be
// read while the mount stalls. `options` go to bindfs's -o ("attr_timeout=0,entry_timeout=0": every look-up asks
// the server, none is answered from the kernel's cache).

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class StoppedMount final {
public:
    StoppedMount(std::filesystem::path source, std::filesystem::path at, std::string options = {})
        : source_(std::move(source)), path_(std::move(at)) {
        std::error_code error;
        std::filesystem::create_directories(source_, error);
        std::filesystem::create_directories(path_, error);
        pid_ = ::fork();
        if (pid_ == 0) {
            if (options.empty())
                ::execlp("bindfs", "bindfs", "-f", source_.c_str(), path_.c_str(), static_cast<char*>(nullptr));
            else
                ::execlp("bindfs", "bindfs", "-f", "-o", options.c_str(), source_.c_str(), path_.c_str(),
                         static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (pid_ < 0)
            return;
        // Mounted once the folder is on another device than its parent; a bindfs that ended never mounts.
        for (int tries = 0; tries < 1000 && !ok_; ++tries) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            dev_ = device(path_);
            ok_ = dev_ != device(path_.parent_path());
            if (!ok_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~StoppedMount() {
        if (pid_ <= 0)
            return;
        resume();
        // Its server unmounts on SIGTERM; the detach covers a server that went first.
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::umount2(path_.c_str(), MNT_DETACH);
    }
    StoppedMount(const StoppedMount&) = delete;
    StoppedMount& operator=(const StoppedMount&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] const std::filesystem::path& source() const { return source_; }

    // Returns once the server is held: every later call into the mount waits.
    void stop() {
        if (pid_ <= 0 || stopped_)
            return;
        ::kill(pid_, SIGSTOP);
        int status = 0;
        ::waitpid(pid_, &status, WUNTRACED);
        stopped_ = true;
    }
    void resume() {
        if (pid_ <= 0 || !stopped_)
            return;
        ::kill(pid_, SIGCONT);
        stopped_ = false;
    }

    // Requests of callers waiting for the server, from the kernel's FUSE control folder (mounted where a desktop's
    // start-up has not); nothing without it.
    [[nodiscard]] std::optional<long> waiting() const {
        const std::filesystem::path connections = "/sys/fs/fuse/connections";
        const std::string file = connections / std::to_string(::minor(dev_)) / "waiting";
        if (::access(file.c_str(), R_OK) != 0)
            ::mount("fusectl", connections.c_str(), "fusectl", 0, nullptr);
        std::ifstream in(file);
        long count = 0;
        if (!(in >> count))
            return std::nullopt;
        return count;
    }

private:
    static dev_t device(const std::filesystem::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_dev : 0;
    }

    std::filesystem::path source_;
    std::filesystem::path path_;
    dev_t dev_ = 0;
    pid_t pid_ = -1;
    bool ok_ = false;
    bool stopped_ = false;
};
