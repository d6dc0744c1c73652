#include "Common/Tools/CmdHelper.h"

#include "Common/Log/Log.h"
#include "Extension/String+Helpers.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string decoded(std::string bytes) {
    return isValidUTF8(bytes) ? std::move(bytes) : std::string();
}

std::string trimmed(const std::string& text) {
    constexpr std::string_view kSpace = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

Error launchError(int code, const std::string& launchPath) {
    return Error(std::string(CmdHelper::launchErrorDomain), code,
                 "could not start " + launchPath + ": " + std::strerror(code));
}

struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    bool open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void closeRead() {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

// Reads both pipes until both are closed, so a child filling one of them never waits on the other.
void drain(Pipe& out, Pipe& err, std::string& outText, std::string& errText) {
    std::array<char, 16384> buffer{};
    while (out.read >= 0 || err.read >= 0) {
        std::array<pollfd, 2> fds{{{out.read, POLLIN, 0}, {err.read, POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (size_t k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
                continue;
            Pipe& pipe = k == 0 ? out : err;
            const ssize_t got = ::read(pipe.read, buffer.data(), buffer.size());
            if (got > 0)
                (k == 0 ? outText : errText).append(buffer.data(), static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
                pipe.closeRead();
        }
    }
}

int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

Error CmdHelper::CmdError::make(Code code, const std::string& text) {
    const std::string prefix = code == makeAppleScriptError ? "生成appleScript错误 script:" : "命令执行错误:";
    Error error(std::string(domain), code, prefix + text);
    Log::error(error.description());
    return error;
}

std::string CmdHelper::describeArguments(const std::vector<std::string>& arguments) {
    std::string out = "[";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += '"';
        for (char c : arguments[i]) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
            }
        }
        out += '"';
    }
    return out + "]";
}

std::variant<CmdHelper::Output, Error> CmdHelper::runCommand(const std::string& launchPath,
                                                             const std::vector<std::string>& arguments) {
    Pipe out, err;
    if (!out.open() || !err.open())
        return launchError(errno, launchPath);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);

    // The child starts with every signal at its default and none blocked, whatever this process ignores
    // (SIGPIPE) or holds back for its own handling.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launchPath.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, launchPath.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0)
        return launchError(spawned, launchPath);

    out.closeWrite();
    err.closeWrite();
    std::string outBytes, errBytes;
    drain(out, err, outBytes, errBytes);
    const int exitStatus = waitForExit(pid);

    if (!outBytes.empty())
        return Output{trimmed(decoded(std::move(outBytes))), exitStatus};
    if (errBytes.empty())
        return Output{{}, exitStatus};
    const std::string errorOutput = decoded(std::move(errBytes));
    Error error = CmdError::make(CmdError::execCmdError,
                                 launchPath + " " + describeArguments(arguments) + " error: " + errorOutput);
    error.setPayload(CmdError::Details{errorOutput, exitStatus});
    return error;
}
