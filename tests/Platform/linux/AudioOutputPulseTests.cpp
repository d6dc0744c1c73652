// The output volume through a private PulseAudio daemon with a null sink, started for the test on a socket of its
// own; nothing touches the user's sound server.

#include "Platform/linux/AudioOutput_pulse.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// Polls an outside process's progress; our own timers are never tested this way.
bool eventually(const std::function<bool()>& condition) {
    // The steady clock keeps the ten seconds unaffected by changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last check, for a condition that came true during the final sleep.
    return condition();
}

// Owns one daemon process: the constructor spawns it and the destructor ends it. The folder must
// outlive this object, since the socket and the daemon's own files lie in it.
class PulseDaemon final {
public:
    explicit PulseDaemon(const ScratchFolder& folder) : socket_((folder / "native").string()) {
        const std::string runtime = "XDG_RUNTIME_DIR=" + folder.path().string();
        const std::string home = "HOME=" + folder.path().string();
        const std::string config = "XDG_CONFIG_HOME=" + folder.path().string();
        // Anonymous access lets the client connect without the cookie that PulseAudio otherwise
        // asks for.
        const std::string protocol = "module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1";
        std::vector<std::string> args = {"pulseaudio",
                                         "-n",
                                         "--daemonize=no",
                                         "--exit-idle-time=-1",
                                         "--disable-shm=yes",
                                         "--use-pid-file=no",
                                         "--log-target=stderr",
                                         "--log-level=error",
                                         "-L",
                                         "module-null-sink sink_name=velkor_test",
                                         "-L",
                                         protocol};
        // These pointers lead into the strings of args, which must stay unchanged until the spawn
        // has returned. The closing null pointer marks the end of the list.
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // This is the daemon's whole environment, not an addition to ours, so no setting of the
        // user's session reaches it.
        std::vector<std::string> env = {runtime, home, config, "PATH=/usr/bin:/bin"};
        std::vector<char*> envp;
        for (auto& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        // posix_spawnp returns an error number rather than setting errno. A pid of 0 then makes
        // started() false and leaves the destructor nothing to kill.
        if (::posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0)
            pid_ = 0;
    }
    ~PulseDaemon() {
        // The check matters, since kill() with pid 0 would signal the test's own process group.
        // Waiting afterwards reaps the child, so no zombie remains and the daemon is gone before
        // its folder is removed.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    [[nodiscard]] bool started() const {
        // A spawned process is not yet listening. Its socket appearing in the folder is taken as
        // the sign that it has come up.
        return pid_ > 0 && eventually([&] { return std::filesystem::exists(socket_); });
    }
    [[nodiscard]] std::string server() const { return "unix:" + socket_; }

private:
    std::string socket_;
    pid_t pid_ = 0;
};

bool hasPulseAudio() {
    for (const char* folder : {"/usr/bin/pulseaudio", "/bin/pulseaudio"})
        if (std::filesystem::exists(folder))
            return true;
    return false;
}

TEST(PulseAudioOutputTest, SetsAndReadsBackTheDefaultSinksVolume) {
    if (!hasPulseAudio())
        GTEST_SKIP() << "pulseaudio is not installed";
    ScratchFolder folder;
    PulseDaemon daemon(folder);
    ASSERT_TRUE(daemon.started());
    PulseAudioOutput output(daemon.server());
    // The output may not have a volume to report at once, so the test waits for the first value
    // before setting any.
    ASSERT_TRUE(eventually([&] { return output.volume().has_value(); }));
    // A drag's many steps end at the latest value.
    for (float step : {0.9f, 0.6f, 0.37f})
        EXPECT_TRUE(output.setVolume(step));
    EXPECT_TRUE(eventually([&] {
        const auto volume = output.volume();
        // The tolerance leaves room for rounding in the server's volume steps, yet is far too
        // small for the earlier 0.6 to pass.
        return volume && std::abs(*volume - 0.37f) < 0.005f;
    }));
}

TEST(PulseAudioOutputTest, WithoutAServerNothingIsReadOrSet) {
    ScratchFolder folder;
    // Nothing listens at this path in the fresh folder, so both calls must report failure through
    // their results.
    PulseAudioOutput output("unix:" + (folder / "none").string());
    EXPECT_FALSE(output.volume());
    EXPECT_FALSE(output.setVolume(0.5f));
}

} // namespace
