#pragma once

#include "Platform/Workspace.h"

#include <functional>
#include <memory>

// Starts programs and the browser with posix_spawn, each in a session of its own so it outlives this process. A program
// started without asking for a new instance is not started again while the earlier one still runs.
class LinuxWorkspace final : public Workspace {
public:
    // Told on a worker thread when a started program has ended, with its wait status.
    using ExitObserver = std::function<void(int processID, int status)>;

    LinuxWorkspace();
    ~LinuxWorkspace() override;

    void openApplication(const std::filesystem::path& application, const WorkspaceOpenConfiguration& configuration,
                         OpenCompletion completion) override;

    // Runs xdg-open with the address as its one argument; the user's browser choice (and BROWSER) is xdg-open's.
    void openURL(const std::string& url, std::function<void(std::optional<Error>)> completion) override;

    // Runs the same opener with the path, which must exist; a folder opens in the user's file manager.
    void openPath(const std::filesystem::path& path, std::function<void(std::optional<Error>)> completion) override;

    void setExitObserver(ExitObserver observer);

    // The opener program; tests and odd systems may name another.
    void setURLOpener(std::string program);

private:
    struct State;
    std::shared_ptr<State> state_;
};
