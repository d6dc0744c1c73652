#pragma once

#include <memory>
#include <vector>

class SystemCrashDelegate;

// Makes sure open connections are closed before the process dies. Once a delegate has registered:
// - SIGUSR1 wakes a clean-up thread, which runs every delegate's clean-up and then lets the signal end the process
//   by its default action;
// - a fault (SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGTRAP) hands the clean-up to that thread and waits a
//   bounded time for it, doing only async-signal-safe work itself, then passes the fault on to the handler that
//   was there before (the crash reporter's), or takes the default action;
// - an uncaught exception runs the clean-ups on its own thread, then the usual termination.
// SIGPIPE is ignored instead: a closed socket must never end the program. SIGTERM, SIGINT and SIGHUP are not touched:
// they are the program's orderly quit, which calls runCleanUps() itself.
// Clean-ups run at most once per process.
class SystemCrashMonitor final {
public:
    SystemCrashMonitor() = delete;

    // Longest a fault waits for the clean-up thread (a crashed process may hold a lock the clean-up needs).
    static constexpr int kFaultCleanUpMilliseconds = 2000;

    // Appends the delegate unless it is there already; starts monitoring in both cases.
    static void addDelegate(std::shared_ptr<SystemCrashDelegate> delegate);
    // Removes every entry that is this delegate. The handlers stay.
    static void removeDelegate(const SystemCrashDelegate* delegate);
    [[nodiscard]] static std::vector<std::shared_ptr<SystemCrashDelegate>> delegates();

    static void beginMonitoring();

    // A normal quit: runs every registered clean-up now, on the calling thread, unless they have run already.
    static void runCleanUps();

    static void ignoreBrokenPipe();
};
