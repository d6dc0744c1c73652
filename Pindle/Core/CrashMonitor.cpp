/*
 * Keeps a fixed table of delegates and has them write their snapshots when an uncaught exception
 * or one of the listed signals arrives. Registration takes a mutex, but the hooks read atomics
 * instead, since a signal may interrupt the very thread that holds the lock. The hooks are
 * installed when shared() first builds the monitor, so the exception handler setting has to be
 * decided before that call.
 */
#include "Pindle/Core/CrashMonitor.h"

#include "Pindle/Base/PindleLog.h"
#include "Pindle/Core/Pindle.h"
#include "Platform/SignalChain.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <set>

namespace Pindle {

namespace {

constexpr int kSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGTRAP, SIGUSR1};

// Read by the hooks: a fixed table and lock-free atomics only.
std::atomic<bool> gMonitoring{false};
std::atomic<bool> gInstalled{false};
std::array<std::atomic<CrashMonitorDelegate*>, CrashMonitor::kMaxDelegates> gDelegates{};
std::atomic<int> gDelegateCount{0};

std::mutex gMutex;
// Holds the ownership behind the raw pointers in gDelegates. The vector is never deleted, so a
// fault during static destruction still finds living delegates.
std::vector<std::shared_ptr<CrashMonitorDelegate>>& retained() {
    static auto* delegates = new std::vector<std::shared_ptr<CrashMonitorDelegate>>();
    return *delegates;
}
SignalChain& chain() {
    static auto* signals = new SignalChain();
    return *signals;
}
std::terminate_handler gPreviousExceptionHandler = nullptr;

void persistAll() noexcept {
    const int count = gDelegateCount.load();
    for (int i = 0; i < count; ++i)
        if (CrashMonitorDelegate* delegate = gDelegates[static_cast<size_t>(i)].load())
            delegate->persistFromFault();
}

void onException() {
    // A previous handler that aborts raises SIGABRT, and onSignal then writes the snapshots; the
    // lines below run only if it returns.
    if (gPreviousExceptionHandler)
        gPreviousExceptionHandler();
    if (gMonitoring.load())
        persistAll();
    std::abort();
}

void onSignal(int signal, siginfo_t* info, void* context) {
    // The signal may have interrupted code that is about to read errno, so the value is put back
    // if forwarding returns.
    const int savedErrno = errno;
    if (gMonitoring.load())
        persistAll();
    // Passed on even when nothing is monitored: a fault that returned unhandled would only fault again.
    chain().forward(signal, info, context);
    errno = savedErrno;
}

} // namespace

void once(const std::string& token, const std::function<void()>& block) {
    static std::mutex mutex;
    static auto* onceTokens = new std::set<std::string>();
    // The lock is held while the block runs, so a second caller with the same token returns only
    // after the work is finished.
    std::lock_guard lock(mutex);
    if (!onceTokens->insert(token).second)
        return;
    block();
}

CrashMonitor::CrashMonitor() {
    once("com.Pindle.CrashMonitor.install", [] {
        if (!Pindle::isExceptionHandlerEnabled())
            return;
        const std::terminate_handler previous = std::set_terminate(onException);
        // Stored as its own predecessor, onException would call itself without end.
        if (previous != onException)
            gPreviousExceptionHandler = previous;
        chain().install(kSignals, onSignal);
        gInstalled.store(true);
    });
}

CrashMonitor& CrashMonitor::shared() {
    static auto* monitor = new CrashMonitor();
    return *monitor;
}

void CrashMonitor::addDelegate(std::shared_ptr<CrashMonitorDelegate> delegate) {
    if (!delegate)
        return;
    {
        std::lock_guard lock(gMutex);
        const int count = gDelegateCount.load();
        if (count < kMaxDelegates) {
            // The slot is filled before the count grows, so a hook that interrupts between the two
            // stores never counts an unfilled slot.
            gDelegates[static_cast<size_t>(count)].store(delegate.get());
            gDelegateCount.store(count + 1);
        }
        retained().push_back(std::move(delegate));
        gMonitoring.store(true);
    }
    pindleLog("Exception monitoring has been started");
    pindleLog("Crash signal monitoring has been started");
}

bool CrashMonitor::isMonitoring() const {
    return gMonitoring.load();
}

bool CrashMonitor::hooksInstalled() const {
    return gInstalled.load();
}

void CrashMonitor::removeDelegatesForTesting() {
    std::lock_guard lock(gMutex);
    // The pointers are withdrawn first and the objects released last.
    gDelegateCount.store(0);
    for (auto& slot : gDelegates)
        slot.store(nullptr);
    retained().clear();
}

} // namespace Pindle
