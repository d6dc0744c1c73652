#include "Common/Tools/SystemCrashMonitor.h"

#include "Common/Log/Log.h"
#include "Common/Tools/SystemCrashDelegate.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace {

// SIGTERM, SIGINT and SIGHUP are the program's own orderly quit (it runs the clean-ups itself); the monitor leaves
// them.
constexpr int kTerminationSignals[] = {SIGUSR1};

std::mutex gCrashMonitorMutex;
std::vector<std::shared_ptr<SystemCrashDelegate>> gDelegates;

// Read by signal handlers: plain descriptors and lock-free atomics only.
std::atomic<int> gRequestWrite{-1};
std::atomic<int> gDoneRead{-1};
std::atomic<pid_t> gCleanUpThread{0};
std::atomic<bool> gCleanedUp{false};
std::atomic<bool> gTerminationRequested{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

std::terminate_handler gPreviousTerminate = nullptr;

// What handled each signal before the monitor (the crash reporter's and the analytics libraries' handlers); written
// before the monitor's own handler is installed for that signal, read only after that.
struct sigaction gPrevious[NSIG];

void restoreDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// Hands a fault to whoever handled it before, which then ends the process (a crash report first, for the crash
// reporter); without one, the default action does.
void passOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = gPrevious[signal];
    const bool withInfo = (previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction;
    const bool plain = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL &&
                       previous.sa_handler != SIG_IGN && previous.sa_handler;
    if (!withInfo && !plain) {
        restoreDefault(signal);
        // Pending until the handler returns, then the default action ends the process (with a core dump).
        ::raise(signal);
        return;
    }
    // Back in place first: a fault that happens again on return goes straight to it, not round the monitor.
    ::sigaction(signal, &previous, nullptr);
    if (withInfo)
        previous.sa_sigaction(signal, info, context);
    else
        previous.sa_handler(signal);
}

void runCleanUpsOnce() {
    if (gCleanedUp.exchange(true))
        return;
    std::vector<std::shared_ptr<SystemCrashDelegate>> delegates;
    {
        std::lock_guard lock(gCrashMonitorMutex);
        delegates = gDelegates;
    }
    for (const auto& delegate : delegates)
        delegate->whenCrashDidCatched();
}

void requestCleanUp(int signal) {
    const int fd = gRequestWrite.load();
    if (fd >= 0)
        (void)!::write(fd, &signal, sizeof(signal));
}

void onFault(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const int done = gDoneRead.load();
    if (!gCleanedUp.load() && done >= 0 && ::gettid() != gCleanUpThread.load()) {
        requestCleanUp(signal);
        pollfd wait{done, POLLIN, 0};
        while (::poll(&wait, 1, SystemCrashMonitor::kFaultCleanUpMilliseconds) < 0 && errno == EINTR) {
        }
    }
    passOn(signal, info, context);
    errno = savedErrno;
}

void onTermination(int signal, siginfo_t*, void*) {
    const int savedErrno = errno;
    if (gTerminationRequested.exchange(true)) {
        // Asked again while cleaning up: stop waiting for it.
        restoreDefault(signal);
        ::raise(signal);
    } else {
        requestCleanUp(signal);
    }
    errno = savedErrno;
}

void onTerminate() {
    runCleanUpsOnce();
    if (gPreviousTerminate)
        gPreviousTerminate();
    std::abort();
}

void cleanUpThread(int requestRead, int doneWrite) {
    gCleanUpThread.store(::gettid());
    for (;;) {
        int signal = 0;
        const ssize_t got = ::read(requestRead, &signal, sizeof(signal));
        if (got < 0 && errno == EINTR)
            continue;
        if (got != sizeof(signal))
            return;
        runCleanUpsOnce();
        const char byte = 1;
        (void)!::write(doneWrite, &byte, 1);
        if (std::find(std::begin(kTerminationSignals), std::end(kTerminationSignals), signal) !=
            std::end(kTerminationSignals)) {
            // The handler that was there before (an analytics library keeping its events) runs too, then the
            // default action.
            const struct sigaction& previous = gPrevious[signal];
            if (previous.sa_handler == SIG_IGN && !(previous.sa_flags & SA_SIGINFO))
                restoreDefault(signal);
            else
                ::sigaction(signal, &previous, nullptr);
            sigset_t just;
            sigemptyset(&just);
            sigaddset(&just, signal);
            pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
            ::raise(signal);
            // Only reached if a handler before the monitor's let the signal go.
            ::_exit(128 + signal);
        }
    }
}

void startCleanUpThread() {
    int request[2];
    int done[2];
    if (::pipe2(request, O_CLOEXEC) != 0)
        return;
    if (::pipe2(done, O_CLOEXEC) != 0) {
        ::close(request[0]);
        ::close(request[1]);
        return;
    }
    gRequestWrite.store(request[1]);
    gDoneRead.store(done[0]);
    std::thread(cleanUpThread, request[0], done[1]).detach();
}

using Handler = void (*)(int, siginfo_t*, void*);

// Installs the handler unless it is there already, keeping what it replaces the first time.
void install(int signal, Handler handler) {
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == handler)
        return;
    gPrevious[signal] = current;
    struct sigaction action {};
    action.sa_sigaction = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

void SystemCrashMonitor::addDelegate(std::shared_ptr<SystemCrashDelegate> delegate) {
    if (!delegate)
        return;
    {
        std::lock_guard lock(gCrashMonitorMutex);
        if (std::find(gDelegates.begin(), gDelegates.end(), delegate) == gDelegates.end())
            gDelegates.push_back(std::move(delegate));
    }
    beginMonitoring();
}

void SystemCrashMonitor::removeDelegate(const SystemCrashDelegate* delegate) {
    std::lock_guard lock(gCrashMonitorMutex);
    std::erase_if(gDelegates, [&](const auto& entry) { return entry.get() == delegate; });
}

std::vector<std::shared_ptr<SystemCrashDelegate>> SystemCrashMonitor::delegates() {
    std::lock_guard lock(gCrashMonitorMutex);
    return gDelegates;
}

void SystemCrashMonitor::beginMonitoring() {
    static std::once_flag started;
    std::call_once(started, startCleanUpThread);

    const std::terminate_handler previous = std::set_terminate(onTerminate);
    if (previous != onTerminate)
        gPreviousTerminate = previous;
    Log::info("Exception monitoring has been started");

    // In the order the handlers have always been installed; SIGPIPE keeps its place but is ignored, and SIGTERM
    // keeps whatever the program installed for its quit.
    install(SIGABRT, onFault);
    install(SIGILL, onFault);
    install(SIGSEGV, onFault);
    install(SIGFPE, onFault);
    install(SIGBUS, onFault);
    ignoreBrokenPipe();
    install(SIGTRAP, onFault);
    install(SIGUSR1, onTermination);
    Log::info("Crash signal monitoring has been started");
}

void SystemCrashMonitor::runCleanUps() {
    runCleanUpsOnce();
}

void SystemCrashMonitor::ignoreBrokenPipe() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
}
