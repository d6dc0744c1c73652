// The real program in a process of its own against DevService: how it ends, and what it leaves on disk.
#include "tests/integration/SharedDevService.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Waiting on another process is real time; the bounds only keep a broken run from hanging the suite.
constexpr auto kStartBound = std::chrono::seconds(60);
constexpr auto kQuitBound = std::chrono::seconds(10);

class ProgramProcess {
public:
    explicit ProgramProcess(const ScratchFolder& scratch) : scratch_(scratch) {
        for (const char* base : {"data", "config", "cache", "state", "runtime"})
            fs::create_directories(scratch_ / base);
        ::chmod((scratch_ / "runtime").c_str(), 0700);
        started_ = std::chrono::steady_clock::now();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("XDG_DATA_HOME", (scratch_ / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (scratch_ / "cache").c_str(), 1);
            ::setenv("XDG_STATE_HOME", (scratch_ / "state").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", (scratch_ / "runtime").c_str(), 1);
            ::setenv("HOME", scratch_.path().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("VELKOR_SERVICE_URL", sharedDevService().address().c_str(), 1);
            ::setenv("VELKOR_CA_FILE", sharedDevService().caFile().c_str(), 1);
            const std::string log = (scratch_ / "program.out").string();
            std::freopen(log.c_str(), "w", stdout);
            std::freopen(log.c_str(), "a", stderr);
            ::execl(VELKOR_PROGRAM_PATH, VELKOR_PROGRAM_PATH, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    ~ProgramProcess() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // The program's own log, wherever the state folder put it.
    [[nodiscard]] std::string logText() const {
        std::string text;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(scratch_ / "state", error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file() && it->path().parent_path().filename() == "Logs")
                text += ScratchFolder::read(it->path());
        }
        return text;
    }

    [[nodiscard]] bool waitForLogLine(const std::string& line) const {
        while (std::chrono::steady_clock::now() - started_ < kStartBound) {
            if (logText().find(line) != std::string::npos)
                return true;
            if (exited())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void signal(int number) const { ::kill(pid_, number); }

    // The wait status once the process ended within the bound.
    std::optional<int> waitForExit() {
        const auto until = std::chrono::steady_clock::now() + kQuitBound;
        while (!status_ && std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status_;
    }

private:
    bool exited() const {
        int status = 0;
        return ::waitpid(pid_, &status, WNOHANG) == pid_ ? (const_cast<ProgramProcess*>(this)->status_ = status, true)
                                                          : false;
    }

    const ScratchFolder& scratch_;
    std::chrono::steady_clock::time_point started_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        found.push_back(it->path());
    return found;
}

class ProgramQuit : public testing::Test {
protected:
    void SetUp() override { resetDevService(); }
    ScratchFolder scratch;
};

TEST_F(ProgramQuit, QuitSignalsEndTheProgramInOrderWithStatusZero) {
    for (int number : {SIGTERM, SIGINT}) {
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
