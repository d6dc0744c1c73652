/*
 * Sets up a throwaway session bus in a scratch folder, points this process's environment at it,
 * starts the accessibility launcher on it and polls until the launcher hands out an address.
 * Static accessors hold the results: the reason text, the address and the started children. The
 * public functions only read or fill these, so start() has to run before accessibilityBus() means
 * anything. An empty reason is the one sign of success.
 */
#include "tests/integration/Accessibility/AtSpiBus.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gio/gio.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
constexpr const char* kRegistry = "/usr/libexec/at-spi2-registryd";

// Begins non-empty, so missing() reports a failure even when start() was never called.
std::string& reason() {
    static std::string text = "the accessibility buses were not started";
    return text;
}

// The child ends with this process, also when a test run is cut short and no destructor runs.
pid_t spawn(const std::vector<std::string>& arguments) {
    // The pointers borrow from arguments, which outlives the call. The array is built before the
    // fork, so the child has nothing left to allocate.
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Taken before the fork for the child to compare: if the parent died before prctl took effect,
    // no signal would ever come, and a changed getppid() is the only trace.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    // Minus one when the fork failed. A failed execve still gives a positive pid here, since that
    // child exits with 127 only later.
    return pid;
}

// Stops what was started when the process ends: the launcher takes the accessibility bus and its registry along.
struct Children {
    // In start order; the destructor walks it backwards, so the launcher stops while the daemon it
    // is connected to still runs.
    std::vector<pid_t> pids;
    fs::path folder;
    ~Children() {
        for (auto it = pids.rbegin(); it != pids.rend(); ++it) {
            ::kill(*it, SIGTERM);
            ::waitpid(*it, nullptr, 0);
        }
        // Each child has been waited for by now, so none still uses the folder. The error code
        // keeps remove_all from throwing out of a destructor.
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }
};

Children& children() {
    static Children kept;
    return kept;
}

std::string& accessibilityAddress() {
    static std::string address;
    return address;
}

// The launcher is on the session bus once it answers with the accessibility bus's address.
[[maybe_unused]] bool nameOwned(const std::string& busAddress, const char* name) {
    GError* error = nullptr;
    GDBusConnection* bus =
        g_dbus_connection_new_for_address_sync(busAddress.c_str(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
    g_clear_error(&error);
    // Stays FALSE when the call failed or timed out, so no answer counts as not owned.
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return owned;
}

// One attempt, on a connection of its own that is closed again. A refused connection, a failed
// call and an empty address all return false, which the caller takes as a cue to retry.
bool accessibilityBusAnswers(const std::string& sessionAddress) {
    GError* error = nullptr;
    GDBusConnection* bus =
        g_dbus_connection_new_for_address_sync(sessionAddress.c_str(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    // NO_AUTO_START keeps the bus from launching a service for this name, so only a launcher that
    // is already running can answer. The call itself may block for up to 2000 ms.
    GVariant* reply =
        g_dbus_connection_call_sync(bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                                    G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, &error);
    g_clear_error(&error);
    bool answered = false;
    if (reply) {
        const gchar* address = nullptr;
        // The & format lends a pointer into reply, so the string has to be copied before reply is
        // released.
        g_variant_get(reply, "(&s)", &address);
        answered = address && *address;
        if (answered)
            accessibilityAddress() = address;
        g_variant_unref(reply);
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return answered;
}

} // namespace

void AtSpiBus::start() {
    static bool started = false;
    if (started)
        return;
    // Set before the checks: a failed start is not tried again, and its reason stays for every
    // later caller.
    started = true;
    for (const char* tool : {kDaemon, kLauncher, kRegistry})
        if (::access(tool, X_OK) != 0) {
            reason() = std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
            return;
        }
    // A writable array, because mkdtemp replaces the X characters in place.
    char folderTemplate[] = "/tmp/velkor-a11y-XXXXXX";
    if (!::mkdtemp(folderTemplate)) {
        reason() = "no scratch folder for the session bus";
        return;
    }
    // Recorded before anything is spawned, so the folder is removed at exit on the early returns
    // below too.
    children().folder = folderTemplate;
    const std::string socket = (children().folder / "bus").string();
    const std::string address = "unix:path=" + socket;
    // With --nofork the pid from spawn stays the daemon's own, which the kill and waitpid at exit
    // depend on.
    const pid_t daemon = spawn({kDaemon, "--session", "--nofork", "--nopidfile", "--address=" + address});
    if (daemon <= 0) {
        reason() = "dbus-daemon did not start";
        return;
    }
    children().pids.push_back(daemon);
    // One deadline for both waits: if the socket takes 3 s to appear, the launcher has 17 s left.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(socket) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    // The launcher puts the accessibility bus's socket there: one of this process's own, beside other sessions'.
    const fs::path runtime = children().folder / "runtime";
    fs::create_directories(runtime);
    // Replaces whatever mode the umask left with 0700, as a runtime directory must belong to its
    // user alone.
    fs::permissions(runtime, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::unsetenv("AT_SPI_BUS_ADDRESS");
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    // Comes after the environment changes because the child receives environ as it stands at its
    // execve.
    const pid_t launcher = spawn({kLauncher, "--launch-immediately"});
    if (launcher <= 0) {
        reason() = "at-spi-bus-launcher did not start";
        return;
    }
    children().pids.push_back(launcher);
    // Asks before looking at the clock, so the launcher gets at least one question even when the
    // deadline has passed.
    while (!accessibilityBusAnswers(address))
        if (std::chrono::steady_clock::now() >= until) {
            reason() = "at-spi-bus-launcher gave no accessibility bus within 20 s";
            return;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    reason().clear();
}

const std::string& AtSpiBus::accessibilityBus() {
    return accessibilityAddress();
}

const std::string& AtSpiBus::missing() {
    return reason();
}
