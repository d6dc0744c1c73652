// The real program in a process of its own against DevService: how it ends, and what it leaves on disk.
#include "tests/integration/Shell/ProgramProcess.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ProgramQuit : public testing::Test {
protected:
    void SetUp() override { resetDevService(); }
    ScratchFolder scratch;
};

TEST_F(ProgramQuit, QuitSignalsEndTheProgramInOrderWithStatusZero) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        ScratchFolder run;
        ProgramProcess program(run);
        ASSERT_TRUE(program.waitForLogLine("Start-up: first window shown")) << ScratchFolder::read(run / "program.out");
        program.signal(number);
        const auto status = program.waitForExit();
        ASSERT_TRUE(status.has_value()) << "still running";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        // The orderly path ran: the engine was released and the answer given.
        EXPECT_NE(program.logText().find("ShouldTerminateLater"), std::string::npos);
        // Replies that came in after the event loop ended, with their promises settled as they go, were discarded
        // on purpose: nothing says work was lost.
        EXPECT_EQ(ScratchFolder::read(run / "program.out").find("main-queue work dropped"), std::string::npos)
            << ScratchFolder::read(run / "program.out");

        // What the libraries held went to disk (or out) before the end.
        bool eventsKept = false;
        for (const auto& path : filesUnder(run / "data"))
            eventsKept = eventsKept || (path.filename() == "StoredLogs.plist" && fs::file_size(path) > 0);
        EXPECT_TRUE(eventsKept || !sharedDevService().hook().requests().empty());
    }
}

TEST_F(ProgramQuit, SettingsChangedJustBeforeTheQuitReachTheirFile) {
    ProgramProcess program(scratch);
    ASSERT_TRUE(program.waitForLogLine("Start-up: first window shown"));
    // Launch writes settings moments before the window shows; the quit comes well inside the write gathering.
    program.signal(SIGTERM);
    ASSERT_TRUE(program.waitForExit().has_value());
    fs::path preferences;
    for (const auto& path : filesUnder(scratch / "config"))
        if (path.extension() == ".json")
            preferences = path;
    ASSERT_FALSE(preferences.empty());
    EXPECT_NE(ScratchFolder::read(preferences).find("{"), std::string::npos);
    EXPECT_GT(fs::file_size(preferences), 2u);
}

TEST_F(ProgramQuit, NothingItWritesIsOpenToOtherUsers) {
    ProgramProcess program(scratch);
    ASSERT_TRUE(program.waitForLogLine("Start-up: first window shown"));
    program.signal(SIGTERM);
    ASSERT_TRUE(program.waitForExit().has_value());
    for (const char* base : {"data", "config", "cache", "state"}) {
        for (const auto& path : filesUnder(scratch / base)) {
            struct stat info = {};
            ASSERT_EQ(::lstat(path.c_str(), &info), 0);
            if (S_ISLNK(info.st_mode))
                continue;
            EXPECT_EQ(info.st_mode & 077, 0u) << path << " mode " << std::oct << (info.st_mode & 0777);
        }
    }
}

TEST_F(ProgramQuit, AFaultStillWritesTheCrashReportAndEndsByTheSignal) {
    ProgramProcess program(scratch);
    ASSERT_TRUE(program.waitForLogLine("Start-up: first window shown"));
    program.signal(SIGSEGV);
    const auto status = program.waitForExit();
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGSEGV);
    bool reported = false;
    for (const auto& path : filesUnder(scratch / "state"))
        reported = reported || path.parent_path().filename() == "CrashReports";
    EXPECT_TRUE(reported);
}

} // namespace
