/*
 * Connects the process-wide terminate and signal hooks to the registered delegates. start() fills
 * a fixed table under gMutex, while the handlers read it through atomics without locking. Entries
 * are never removed and their owners are retained, so a raw pointer read by a handler stays valid.
 */
#include "MorvithSDK/CrashMonitor.h"

#include "MorvithSDK/CacheDelegates.h"
#include "Platform/SignalChain.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <vector>

namespace Morvith {

namespace {

constexpr int kSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGTRAP, SIGUSR1};

// Read by the handlers: a fixed table and lock-free atomics only.
std::atomic<bool> gMonitoring{false};
std::array<std::atomic<CrashDelegate*>, CrashMonitor::kMaxDelegates> gDelegates{};
std::atomic<int> gDelegateCount{0};

std::mutex gMutex;
// Keeps the delegates alive for the handlers, for the life of the process.
std::vector<std::shared_ptr<CrashDelegate>>& retained() {
    static auto* delegates = new std::vector<std::shared_ptr<CrashDelegate>>();
    return *delegates;
}
// First reached from start(), before onSignal is installed, so the allocation does not happen
// inside a signal handler.
SignalChain& chain() {
    static auto* signals = new SignalChain();
    return *signals;
}
std::terminate_handler gPreviousTerminate = nullptr;

void storeAll() noexcept {
    const int count = gDelegateCount.load();
    for (int i = 0; i < count; ++i) {
        if (CrashDelegate* delegate = gDelegates[static_cast<size_t>(i)].load())
            delegate->storeLogsFromFault();
    }
}

void onSignal(int signal, siginfo_t* info, void* context) {
    // A signal such as SIGUSR1 may return to the interrupted code, which must find its errno
    // unchanged.
    const int savedErrno = errno;
    if (gMonitoring.load())
        storeAll();
    chain().forward(signal, info, context);
    errno = savedErrno;
}

void onTerminate() {
    if (gMonitoring.load())
        storeAll();
    if (gPreviousTerminate)
        gPreviousTerminate();
    // Raises SIGABRT, so once the signals are hooked onSignal runs too and the delegates write a
    // second time.
    std::abort();
}

} // namespace

void CrashMonitor::start(std::shared_ptr<CrashDelegate> delegate) {
    std::lock_guard lock(gMutex);
    gMonitoring.store(true);
    if (delegate) {
        const int count = gDelegateCount.load();
        if (count < kMaxDelegates) {
            gDelegates[static_cast<size_t>(count)].store(delegate.get());
            // Raised only after the slot is filled: a handler that interrupts here sees the old
            // count or a complete entry.
            gDelegateCount.store(count + 1);
        }
        retained().push_back(std::move(delegate));
    }
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const std::terminate_handler previous = std::set_terminate(onTerminate);
    // Keeps onTerminate from being recorded as its own predecessor, which would make it call
    // itself without end.
    if (previous != onTerminate)
        gPreviousTerminate = previous;
    chain().install(kSignals, onSignal);
}

bool CrashMonitor::isMonitoring() {
    return gMonitoring.load();
}

} // namespace Morvith
