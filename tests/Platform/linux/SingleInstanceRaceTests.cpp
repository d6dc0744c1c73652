#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Probe {
    pid_t pid = -1;
    int input = -1;
};

Probe startProbe(const std::string& socketPath) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string program = VELKOR_SINGLE_INSTANCE_PROBE;
    std::string path = socketPath;
    char* argv[] = {program.data(), path.data(), nullptr};
    Probe probe;
    if (::posix_spawn(&probe.pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
        probe.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    probe.input = pipeFds[1];
    return probe;
}

int exitStatus(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Both programs are ready and then told to claim at once; every time one runs (and hears the other's "reopen")
// and the other forwards and ends.
TEST(SingleInstanceRace, TwoProgramsStartedTogetherEndAsOneRunningAndOneForwarded) {
    ScratchFolder runtime;
    const std::string socket = (runtime / "Velkor.instance").string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        SCOPED_TRACE(attempt);
        std::array<Probe, 2> probes{startProbe(socket), startProbe(socket)};
        ASSERT_GT(probes[0].pid, 0);
        ASSERT_GT(probes[1].pid, 0);
        const char go = 'g';
        for (const Probe& probe : probes) {
            EXPECT_EQ(::write(probe.input, &go, 1), 1);
            ::close(probe.input);
        }
        std::array<int, 2> statuses{exitStatus(probes[0].pid), exitStatus(probes[1].pid)};
        std::sort(statuses.begin(), statuses.end());
        ASSERT_EQ(statuses, (std::array<int, 2>{0, 10}));
    }
}

} // namespace
