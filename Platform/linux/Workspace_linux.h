#pragma once

#include "Platform/Workspace.h"

#include <functional>
#include <memory>

// Starts programs with posix_spawn, each in a session of its own so it outlives this process. A program started
// without asking for a new instance is not started again while the earlier one still runs.
class LinuxWorkspace final : public Workspace {
public:
    // Told on a worker thread when a started program has ended, with its wait status.
    using ExitObserver = std::function<void(int processID, int status)>;

    LinuxWorkspace();
    ~LinuxWorkspace() override;

    void openApplication(const std::filesystem::path& application, const WorkspaceOpenConfiguration& configuration,
                         OpenCompletion completion) override;

    void setExitObserver(ExitObserver observer);

private:
    struct State;
    std::shared_ptr<State> state_;
};
