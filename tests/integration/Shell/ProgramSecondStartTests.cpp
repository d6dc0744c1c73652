// The real program started again while it runs on a private X server, the way a user brings back its window: the
// later process hands over to the running one and ends, having connected to nothing.
#include "tests/integration/ControlEvent/XvfbDisplay.h"
#include "tests/integration/Shell/ProgramProcess.h"
#include "tests/integration/Shell/SignedInProgram.h"

#include <arpa/inet.h>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A service address on loopback that takes connections and never answers: a connection to it stays in its queue
// for the test to find, also one closed at once.
class SilentService {
public:
    SilentService() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        url_ = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~SilentService() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentService(const SilentService&) = delete;
    SilentService& operator=(const SilentService&) = delete;

    [[nodiscard]] const std::string& url() const { return url_; }
    // Connections made to it since the last call.
    int takeConnections() const {
        int count = 0;
        while (true) {
            const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                return count;
            ::close(connection);
            ++count;
        }
    }

private:
    int fd_ = -1;
    std::string url_;
};

class ProgramSecondStart : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        xvfb = std::make_unique<XvfbDisplay>();
        if (!xvfb->isRunning())
            GTEST_SKIP() << "no Xvfb";
        resetDevService();
    }

    // On the X server, with no session bus: the keychain's file.
    [[nodiscard]] std::map<std::string, std::string> desktop() const {
        return {{"QT_QPA_PLATFORM", "xcb"},
                {"DISPLAY", xvfb->name()},
                {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"}};
    }

    std::unique_ptr<XvfbDisplay> xvfb;
};

// Fifty starts in a row beside the running program, at its sign-in window and at its home window.
TEST_P(ProgramSecondStart, EachLaterStartHandsOverConnectsToNothingAndEndsCleanly) {
    const bool signedIn = GetParam();
    ScratchFolder run;
    if (signedIn)
        signInEarlier(run);
    ProgramProcess running(run, desktop());
    ASSERT_TRUE(running.waitForLogLine("Start-up: first window shown")) << ScratchFolder::read(run / "program.out");
    SilentService elsewhere;
    ASSERT_FALSE(elsewhere.url().empty());

    for (int start = 1; start <= 50; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::string output = "second-" + std::to_string(start) + ".out";
        auto environment = desktop();
        environment["VELKOR_SERVICE_URL"] = elsewhere.url();
        ProgramProcess second(run, environment, output);
        const auto status = second.waitForExit();
        ASSERT_TRUE(status.has_value()) << "the later start runs on beside the first";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n"
                                        << ScratchFolder::read(run / output);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        const std::string printed = ScratchFolder::read(run / output);
        EXPECT_EQ(printed.find("QMutex"), std::string::npos) << printed;
        EXPECT_EQ(elsewhere.takeConnections(), 0) << "the later start connected to the service";
    }
    // The running program took every hand-over and still ends in order.
    running.signal(SIGTERM);
    const auto status = running.waitForExit();
    ASSERT_TRUE(status.has_value()) << "the running program did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

INSTANTIATE_TEST_SUITE_P(AtItsWindows, ProgramSecondStart, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AtTheHomeWindow" : "AtTheSignInWindow";
                         });

} // namespace
