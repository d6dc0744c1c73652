// The real program started in a process of its own against DevService: what its launch asks of the service.
#include "tests/integration/SharedDevService.h"
#include "tests/integration/Shell/ProgramProcess.h"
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
    ProgramProcess program(scratch);
    const auto until = std::chrono::steady_clock::now() + kBound;
    while (!reportLimitsRequest() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto body = reportLimitsRequest();
    ASSERT_TRUE(body) << ScratchFolder::read(scratch / "program.out");
    EXPECT_NE(body->find("event_report_limit"), std::string::npos) << *body;
}

} // namespace
