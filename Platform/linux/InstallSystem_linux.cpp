/*
 * Ends the running copies of a program, swaps two paths in one step and flushes a folder's entries
 * to disk. Stopping goes through pid descriptors: a scan of /proc gathers them, SIGTERM goes to
 * each, and what outlasts the grace period gets SIGKILL. The descriptors are plain ints with one
 * owner at a time, passed from the scan to the wait and back to the caller. Only the exchange
 * reports failure; the other two operations return nothing.
 */
#include "Platform/linux/InstallSystem_linux.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDomain = "InstallSystem";
// How long a killed process may take to be gone before the installer goes on regardless.
constexpr double kKillWaitSeconds = 5.0;

int openProcess(pid_t pid) {
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

bool signalProcess(int pidfd, int signal) {
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
}

// The kernel's link holds a resolved path, so a caller's path that runs through a symlink does not
// match it. Nothing is returned when the link cannot be read, as for a process that has ended, and
// that compares unequal to every path.
std::optional<fs::path> executableOf(pid_t pid) {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error)
        return std::nullopt;
    return exe;
}

// Pid descriptors of the user's processes running the executable; the executable is checked again after the
// descriptor is held, so the process it names is the one that was matched.
std::vector<int> matchingProcesses(const fs::path& executable) {
    std::vector<int> found;
    const pid_t self = ::getpid();
    const uid_t user = ::geteuid();
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        pid_t pid = 0;
        const auto parsed = std::from_chars(name.data(), name.data() + name.size(), pid);
        // The whole name must be a number: "412" passes, while "self" fails to parse and "4x"
        // stops before its end.
        if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size() || pid == self)
            continue;
        struct stat status {};
        if (::stat(it->path().c_str(), &status) != 0 || status.st_uid != user)
            continue;
        if (executableOf(pid) != executable)
            continue;
        const int pidfd = openProcess(pid);
        if (pidfd < 0)
            continue;
        if (executableOf(pid) != executable) {
            ::close(pidfd);
            continue;
        }
        found.push_back(pidfd);
    }
    return found;
}

// Waits until every process has ended or the time is up; answers those still running.
std::vector<int> waitForExit(std::vector<int> pidfds, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pidfds.empty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        std::vector<pollfd> polled;
        for (int fd : pidfds)
            polled.push_back({fd, POLLIN, 0});
        const int ready = ::poll(polled.data(), polled.size(), int(left.count()));
        // An interrupted poll leaves every revents at zero, so all descriptors are kept and the
        // loop polls again with the time left.
        if (ready < 0 && errno != EINTR)
            break;
        std::vector<int> running;
        for (const auto& entry : polled) {
            // A pid descriptor becomes readable when its process ends.
            if (entry.revents & (POLLIN | POLLHUP | POLLERR))
                ::close(entry.fd);
            else
                running.push_back(entry.fd);
        }
        pidfds.swap(running);
    }
    return pidfds;
}

Error systemError(const std::string& what, int code) {
    return Error(std::string(kDomain), code, what + ": " + std::strerror(code));
}

} // namespace

void LinuxInstallSystem::stopProgram(const fs::path& executable, double graceSeconds) {
    std::vector<int> pidfds = matchingProcesses(executable);
    for (int fd : pidfds)
        signalProcess(fd, SIGTERM);
    std::vector<int> stubborn = waitForExit(std::move(pidfds), graceSeconds);
    for (int fd : stubborn)
        signalProcess(fd, SIGKILL);
    for (int fd : waitForExit(std::move(stubborn), kKillWaitSeconds))
        ::close(fd);
}

std::optional<Error> LinuxInstallSystem::exchange(const fs::path& first, const fs::path& second) {
    // RENAME_EXCHANGE swaps the names atomically, so neither path is ever absent; both must exist
    // on the same filesystem.
    if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) != 0)
        return systemError("cannot exchange " + first.string() + " and " + second.string(), errno);
    return std::nullopt;
}

// A rename is durable only once the folder holding the entry is flushed.
void LinuxInstallSystem::syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
