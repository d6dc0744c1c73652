/*
 * Checks that an Xvfb server ends with the process that started it, even when that process aborts
 * and no destructor runs. A forked child starts the server, sends its pid through one pipe and
 * aborts, while a second pipe stands for its output. The parent then waits for end of file on the
 * output and for the server's exit, at most ten seconds each.
 */
#include "Platform/TestMainLoop.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The server a crashed test leaves is orphaned to this process, which can then see whether it is still there.
class XvfbDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
    void TearDown() override { prctl(PR_SET_CHILD_SUBREAPER, 0); }

    TestMainLoop loop_;
};

bool readsEndOfFile(int fd) {
    char c = 0;
    const ssize_t got = read(fd, &c, 1);
    // EAGAIN means that a writer still holds the empty pipe open, so the caller asks again; zero
    // bytes means that the last write end is closed.
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

TEST_F(XvfbDisplayTest, ATestThatCrashesLeavesNoServerAndClosesItsOutputAtOnce) {
    // The child stands for a test program: its output is a pipe, as under ctest.
    int output[2];
    int report[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        XvfbDisplay display(320, 240);
        const pid_t server = display.isRunning() ? display.pid() : -1;
        (void)!write(report[1], &server, sizeof server);
        std::abort();
    }
    // The parent gives up its own write ends: while it held them, neither pipe could reach end of
    // file, and a child that died early would leave the read below blocked.
    close(output[1]);
    close(report[1]);
    pid_t server = -1;
    ASSERT_EQ(read(report[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
    close(report[0]);
    ASSERT_GT(server, 0) << "Xvfb did not start";

    int status = 0;
    ASSERT_EQ(waitpid(test, &status, 0), test);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);

    ASSERT_EQ(fcntl(output[0], F_SETFL, O_NONBLOCK), 0);
    EXPECT_TRUE(loop_.runUntil([&] { return readsEndOfFile(output[0]); }, std::chrono::seconds(10)))
        << "the crashed test's output is still held open";
    close(output[0]);

    const bool ended = loop_.runUntil(
        [&] {
            int serverStatus = 0;
            const pid_t reaped = waitpid(server, &serverStatus, WNOHANG);
            return reaped == server || (reaped < 0 && errno == ECHILD);
        },
        std::chrono::seconds(10));
    EXPECT_TRUE(ended) << "Xvfb " << server << " outlived its test";
    if (!ended) {
        kill(server, SIGKILL);
        waitpid(server, &status, 0);
    }
}

} // namespace
