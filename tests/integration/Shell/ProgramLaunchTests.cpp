// The real program started in a process of its own against DevService: what its launch asks of the service.
#include "tests/integration/SharedDevService.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Waiting on another process is real time; the bound only keeps a broken run from hanging the suite.
constexpr auto kBound = std::chrono::seconds(60);

// Velkor with its folders in the scratch folder, pointed at DevService, ended (SIGTERM, then SIGKILL) with the test.
class Program {
public:
    explicit Program(const ScratchFolder& scratch) {
        for (const char* base : {"data", "config", "cache", "state", "runtime"})
            fs::create_directories(scratch / base);
        ::chmod((scratch / "runtime").c_str(), 0700);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
            ::setenv("XDG_STATE_HOME", (scratch / "state").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", (scratch / "runtime").c_str(), 1);
            ::setenv("HOME", scratch.path().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("VELKOR_SERVICE_URL", sharedDevService().address().c_str(), 1);
            ::setenv("VELKOR_CA_FILE", sharedDevService().caFile().c_str(), 1);
            const std::string log = (scratch / "program.out").string();
            std::freopen(log.c_str(), "w", stdout);
            std::freopen(log.c_str(), "a", stderr);
            ::execl(VELKOR_PROGRAM_PATH, VELKOR_PROGRAM_PATH, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Program() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::waitpid(pid_, nullptr, WNOHANG) != pid_) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    pid_t pid_ = -1;
};

// The body of the first request to the configuration endpoint that asks for the report limits.
std::optional<std::string> reportLimitsRequest() {
    for (const auto& request : sharedDevService().hook().requests()) {
        if (request.path == "/api/v1/tool/configures" && request.body.find("app_viewscreen_limit") != std::string::npos)
            return request.body;
    }
    return std::nullopt;
}

TEST(ProgramLaunch, TheLaunchAsksForTheReportLimits) {
    resetDevService();
    ScratchFolder scratch;
    Program program(scratch);
    const auto until = std::chrono::steady_clock::now() + kBound;
    while (!reportLimitsRequest() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto body = reportLimitsRequest();
    ASSERT_TRUE(body) << ScratchFolder::read(scratch / "program.out");
    EXPECT_NE(body->find("event_report_limit"), std::string::npos) << *body;
}

} // namespace
