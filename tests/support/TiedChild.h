#pragma once

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

// Starts a server for a test: it ends with the thread that started it, also when the test crashes and no
// destructor runs, and its output goes to /dev/null, never to the test's own pipes, which ctest waits on.
// argv ends with a null pointer; the program is looked up on PATH. Returns the child's pid, or -1.
inline pid_t spawnTiedChild(char* const argv[]) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        const int quiet = ::open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            ::dup2(quiet, STDIN_FILENO);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    return pid;
}
