#include "Platform/linux/Workspace_linux.h"

#include "Platform/DispatchQueue.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

struct LinuxWorkspace::State {
    std::mutex mutex;
    std::map<std::string, int> running;
    ExitObserver exitObserver;
    std::string urlOpener = "xdg-open";
};

LinuxWorkspace::LinuxWorkspace() : state_(std::make_shared<State>()) {}

LinuxWorkspace::~LinuxWorkspace() = default;

void LinuxWorkspace::setExitObserver(ExitObserver observer) {
    std::lock_guard lock(state_->mutex);
    state_->exitObserver = std::move(observer);
}

void LinuxWorkspace::setURLOpener(std::string program) {
    std::lock_guard lock(state_->mutex);
    state_->urlOpener = std::move(program);
}

namespace {

// Runs the opener with one argument (no shell in between) and reaps it; the spawn's errno, 0 when it started.
int spawnOpener(const std::string& opener, const std::string& argument) {
    std::vector<std::string> arguments{opener, argument};
    std::vector<char*> argv;
    for (auto& each : arguments)
        argv.push_back(each.data());
    argv.push_back(nullptr);
    pid_t processID = 0;
    const int failure = ::posix_spawnp(&processID, opener.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failure != 0)
        return failure;
    // Reaped, so an opener that ends leaves no zombie behind.
    std::thread([processID] {
        int status = 0;
        while (::waitpid(processID, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

} // namespace

void LinuxWorkspace::openURL(const std::string& url, std::function<void(std::optional<Error>)> completion) {
    const auto answer = [completion](std::optional<Error> error) {
        if (completion)
            DispatchQueue::global().async([completion, error] { completion(error); });
    };
    if (!WorkspaceError::isWebURL(url)) {
        answer(WorkspaceError::make(WorkspaceError::unsupportedURL, "not a web address"));
        return;
    }
    std::string opener;
    {
        std::lock_guard lock(state_->mutex);
        opener = state_->urlOpener;
    }
    if (const int failure = spawnOpener(opener, url); failure != 0) {
        answer(WorkspaceError::make(WorkspaceError::launchFailed, std::strerror(failure)));
        return;
    }
    answer(std::nullopt);
}

void LinuxWorkspace::openPath(const std::filesystem::path& path, std::function<void(std::optional<Error>)> completion) {
    const auto answer = [completion](std::optional<Error> error) {
        if (completion)
            DispatchQueue::global().async([completion, error] { completion(error); });
    };
    struct stat status {};
    // Only an absolute path that exists: a relative one or a leading dash would reach the opener as something else.
    if (!path.is_absolute() || ::stat(path.c_str(), &status) != 0) {
        answer(WorkspaceError::make(WorkspaceError::notFound, path.string()));
        return;
    }
    std::string opener;
    {
        std::lock_guard lock(state_->mutex);
        opener = state_->urlOpener;
    }
    if (const int failure = spawnOpener(opener, path.string()); failure != 0) {
        answer(WorkspaceError::make(WorkspaceError::launchFailed, std::strerror(failure)));
        return;
    }
    answer(std::nullopt);
}

void LinuxWorkspace::openApplication(const std::filesystem::path& application,
                                     const WorkspaceOpenConfiguration& configuration, OpenCompletion completion) {
    const auto answer = [completion](std::optional<int> processID, std::optional<Error> error) {
        DispatchQueue::global().async([completion, processID, error] { completion(processID, error); });
    };
    const std::string path = application.string();

    if (!configuration.createsNewApplicationInstance) {
        std::lock_guard lock(state_->mutex);
        if (auto found = state_->running.find(path); found != state_->running.end()) {
            answer(found->second, std::nullopt);
            return;
        }
    }

    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        answer(std::nullopt, WorkspaceError::make(WorkspaceError::notFound, "no program at " + path));
        return;
    }
    if (::access(path.c_str(), X_OK) != 0) {
        answer(std::nullopt, WorkspaceError::make(WorkspaceError::notExecutable, path + " may not be run"));
        return;
    }

    std::vector<std::string> arguments{path};
    arguments.insert(arguments.end(), configuration.arguments.begin(), configuration.arguments.end());
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: the program keeps running when this one ends (the updater ends it on purpose).
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t processID = 0;
    const int failure = ::posix_spawn(&processID, path.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        answer(std::nullopt, WorkspaceError::make(WorkspaceError::launchFailed, std::strerror(failure)));
        return;
    }

    {
        std::lock_guard lock(state_->mutex);
        state_->running[path] = processID;
    }
    std::thread([state = state_, path, processID] {
        int status = 0;
        while (::waitpid(processID, &status, 0) < 0 && errno == EINTR) {
        }
        ExitObserver observer;
        {
            std::lock_guard lock(state->mutex);
            if (auto found = state->running.find(path); found != state->running.end() && found->second == processID)
                state->running.erase(found);
            observer = state->exitObserver;
        }
        if (observer)
            observer(processID, status);
    }).detach();
    answer(processID, std::nullopt);
}
