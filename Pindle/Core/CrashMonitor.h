#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Pindle {

// What the crash hooks ask of the event queue.
class CrashMonitorDelegate {
public:
    virtual ~CrashMonitorDelegate() = default;
    // Writes what the fault snapshot holds. Async-signal-safe.
    virtual void persistFromFault() noexcept = 0;
};

// Installs, once per process and unless the exception handler was turned off, an uncaught-exception hook and a
// handler for SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGTRAP and SIGUSR1. Each has every registered delegate
// write its snapshot; the exception hook first lets the hook installed before it run, and the signal handler then
// passes the signal on to what it replaced, down to the default action. SIGPIPE is left alone: the program ignores
// it.
class CrashMonitor final {
public:
    static constexpr int kMaxDelegates = 8;

    [[nodiscard]] static CrashMonitor& shared();

    void addDelegate(std::shared_ptr<CrashMonitorDelegate> delegate);
    [[nodiscard]] bool isMonitoring() const;
    [[nodiscard]] bool hooksInstalled() const;

    // Forgets the delegates (the hooks stay): tests start each case afresh.
    void removeDelegatesForTesting();

private:
    CrashMonitor();
};

// Runs the block the first time the token is seen in this process.
void once(const std::string& token, const std::function<void()>& block);

} // namespace Pindle
