#include "Platform/linux/LinuxKeychain.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TiedChild.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back after it.
class ScopedEnvironment final {
public:
    // A name that had no value before is unset rather than set to an empty string, because
    // programs can tell the two apart.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // The old value is saved at the first call for a name only. DBUS_SESSION_BUS_ADDRESS is set
    // twice in a bus test, first to nothing and then to the private address, and the second call
    // must not take the first one's result for the original.
    void set(const std::string& name, const std::optional<std::string>& value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The execute bit is needed because the scripts are started as programs, by GIO or by the bus.
void writeScript(const fs::path& path, const std::string& body) {
    ScratchFolder::write(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
}

// Walks PATH entry by entry. For "/a:/b" it tries /a/program, goes on with "/b", finds no further
// colon, tries /b/program and stops as nothing is left. An unset PATH gives false.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const fs::path candidate = fs::path(std::string(rest.substr(0, colon))) / program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

// The keychain with the Secret Service asked for, as the program makes it.
class LinuxKeychainBusTest : public testing::Test {
protected:
    void SetUp() override {
        // A stand-in for the program GIO starts a bus with: it only leaves a mark.
        writeScript(folder / "bin" / "dbus-launch", "touch '" + (folder / "bus-launched").string() + "'\nexit 1");
        const char* path = std::getenv("PATH");
        environment.set("PATH", (folder / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
        // GIO starts a bus only for an X display.
        environment.set("DISPLAY", ":97");
        fs::create_directories(folder / "runtime");
        // GIO also looks for a socket named "bus" in the runtime folder. An empty folder keeps the
        // tests off the bus of the user who runs them.
        environment.set("XDG_RUNTIME_DIR", (folder / "runtime").string());
        environment.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    }
    void TearDown() override {
        // Also runs after a start that failed halfway, as daemon_ is set before the address is
        // known. The wait reaps the daemon, so no zombie remains.
        if (daemon_ > 0) {
            // The shared connection libsecret opened would end this process when its bus goes.
            if (GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
                // g_bus_get_sync gives back the one connection the process shares, so the setting
                // reaches the connection in use. It has to be made before the kill.
                g_dbus_connection_set_exit_on_close(shared, FALSE);
                g_object_unref(shared);
            }
            ::kill(daemon_, SIGTERM);
            ::waitpid(daemon_, nullptr, 0);
        }
    }

    // The callback holds this fixture's address, so a keychain must not outlive the fixture.
    LinuxKeychain makeKeychain() {
        return LinuxKeychain(
            LinuxKeychain::Options{folder / "Keychain", true, [this](const std::string& w) { warnings.push_back(w); }});
    }

    // A private session bus whose only activatable service is a Secret Service that marks that it was asked for
    // and ends at once.
    bool startBusWithActivatableSecretService() {
        writeScript(folder / "secrets", "touch '" + (folder / "secret-service-asked").string() + "'\nexit 1");
        // The bus finds this file through the servicedir of the configuration below and runs Exec
        // when someone first calls the name.
        ScratchFolder::write(folder / "services" / "org.freedesktop.secrets.service",
                             "[D-BUS Service]\nName=org.freedesktop.secrets\nExec=" + (folder / "secrets").string() +
                                 "\n");
        ScratchFolder::write(folder / "bus.conf",
                             "<busconfig><type>session</type><listen>unix:path=" + (folder / "bus").string() +
                                 "</listen><auth>EXTERNAL</auth><servicedir>" + (folder / "services").string() +
                                 "</servicedir><policy context=\"default\"><allow send_destination=\"*\"/>"
                                 "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
        // The daemon writes its address to the write end, whose number it gets on its command
        // line. A plain pipe has no close-on-exec flag, so the descriptor stays open in the
        // started program.
        int pipe[2];
        if (::pipe(pipe) != 0)
            return false;
        const std::string config = "--config-file=" + (folder / "bus.conf").string();
        const std::string print = "--print-address=" + std::to_string(pipe[1]);
        std::vector<char*> argv{const_cast<char*>("dbus-daemon"), const_cast<char*>(config.c_str()),
                                const_cast<char*>("--nofork"), const_cast<char*>(print.c_str()), nullptr};
        daemon_ = spawnTiedChild(argv.data());
        // The parent's write end is closed next. While it stayed open, the read below would never
        // see the end of the pipe if the daemon ended without printing.
        const bool spawned = daemon_ > 0;
        ::close(pipe[1]);
        // The address is printed once the bus listens.
        std::string address;
        char c;
        // Stops at the line end, or at the end of the pipe when the daemon is gone. In the latter
        // case the address is usually empty and the caller skips.
        while (spawned && ::read(pipe[0], &c, 1) == 1 && c != '\n')
            address += c;
        ::close(pipe[0]);
        if (address.empty())
            return false;
        environment.set("DBUS_SESSION_BUS_ADDRESS", address);
        return true;
    }

    // Members are destroyed in reverse order, so the environment is put back before the scratch
    // folder it points into goes.
    ScratchFolder folder;
    ScopedEnvironment environment;
    std::vector<std::string> warnings;
    pid_t daemon_ = 0;
};

TEST_F(LinuxKeychainBusTest, WithoutASessionBusNoBusIsStartedAndItemsGoToTheFile) {
    auto keychain = makeKeychain();
    EXPECT_TRUE(keychain.save("s", "a", "v"));
    EXPECT_EQ(keychain.read("s", "a"), "v");
    EXPECT_FALSE(keychain.usesSecretService());
    // One warning for two operations: the fallback is reported once per keychain.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(fs::exists(folder / "Keychain" / "items"));
    EXPECT_FALSE(fs::exists(folder / "bus-launched"));
}

TEST_F(LinuxKeychainBusTest, ASecretServiceTheBusCanStartIsAskedFor) {
    if (!startBusWithActivatableSecretService())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    auto keychain = makeKeychain();
    EXPECT_TRUE(keychain.save("s", "a", "v"));
    // The service was asked for; it ended without answering, so the items stay in the file.
    EXPECT_TRUE(fs::exists(folder / "secret-service-asked"));
    EXPECT_FALSE(keychain.usesSecretService());
    // A second keychain has nothing in memory from the first, so the value must come from the
    // file.
    EXPECT_EQ(makeKeychain().read("s", "a"), "v");
    EXPECT_FALSE(fs::exists(folder / "bus-launched"));
}

TEST_F(LinuxKeychainBusTest, WithoutLibsecretTheWarningSaysWhyAndItemsGoToTheFile) {
    // Decided before the child starts, because the child reports only an exit code and could not
    // pass on a skip.
    if (!onPath("dbus-daemon"))
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    // The threadsafe style runs the test program anew for the child, so no library or bus
    // connection from earlier tests is present there. The child exits with 2 if the bus did not
    // start, 1 if a check failed and 0 if all held. It calls TearDown itself, since std::_Exit
    // runs no destructors and the daemon would otherwise not be stopped there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a process of its own: libsecret is opened once per process.
    EXPECT_EXIT(
        {
            LinuxKeychain::setSecretLibraryFileForTesting("libsecret-absent.so.0");
            if (!startBusWithActivatableSecretService())
                std::_Exit(2);
            auto keychain = makeKeychain();
            const bool saved = keychain.save("s", "a", "v") && keychain.read("s", "a") == "v";
            const bool told =
                warnings.size() == 1 &&
                warnings[0].find("libsecret could not be loaded: libsecret-absent.so.0") != std::string::npos &&
                warnings[0].find("secrets are kept in") != std::string::npos;
            const bool notAsked = !fs::exists(folder / "secret-service-asked");
            TearDown();
            std::_Exit(saved && told && notAsked && !keychain.usesSecretService() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
