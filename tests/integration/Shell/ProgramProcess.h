#pragma once

// The real program in a process of its own against the shared DevService: its folders in a scratch folder, its
// output in "program.out" there, its own log read back from its state folder.
#include "tests/integration/SharedDevService.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Waiting on another process is real time; the bounds only keep a broken run from hanging the suite.
inline constexpr auto kStartBound = std::chrono::seconds(60);
inline constexpr auto kQuitBound = std::chrono::seconds(10);

class ProgramProcess {
public:
    // `environment` adds to or replaces the variables set here (an empty value removes one); `output` names the
    // file in the scratch folder that takes its output.
    explicit ProgramProcess(const ScratchFolder& scratch, std::map<std::string, std::string> environment = {},
                            const std::string& output = "program.out")
        : scratch_(scratch) {
        for (const char* base : {"data", "config", "cache", "state", "runtime"})
            fs::create_directories(scratch_ / base);
        ::chmod((scratch_ / "runtime").c_str(), 0700);
        started_ = std::chrono::steady_clock::now();
        pid_ = ::fork();
        if (pid_ == 0) {
            // A runner started under nohup hands down an ignored SIGHUP, which exec keeps; the program is to see
            // the hang-up the way a terminal's user does.
            ::signal(SIGHUP, SIG_DFL);
            ::setenv("XDG_DATA_HOME", (scratch_ / "data").c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
            ::setenv("XDG_CACHE_HOME", (scratch_ / "cache").c_str(), 1);
            ::setenv("XDG_STATE_HOME", (scratch_ / "state").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", (scratch_ / "runtime").c_str(), 1);
            ::setenv("HOME", scratch_.path().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            ::setenv("VELKOR_SERVICE_URL", sharedDevService().address().c_str(), 1);
            ::setenv("VELKOR_CA_FILE", sharedDevService().caFile().c_str(), 1);
            for (const auto& [name, value] : environment) {
                if (value.empty())
                    ::unsetenv(name.c_str());
                else
                    ::setenv(name.c_str(), value.c_str(), 1);
            }
            const std::string log = (scratch_ / output).string();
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
    [[nodiscard]] pid_t pid() const { return pid_; }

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

inline std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        found.push_back(it->path());
    return found;
}
