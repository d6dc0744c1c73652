#include "Platform/SignalChain.h"

void SignalChain::install(std::span<const int> signals, Handler handler) {
    for (const int signal : signals) {
        if (signal <= 0 || signal >= kSignals)
            continue;
        struct sigaction action {};
        action.sa_sigaction = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        struct sigaction previous {};
        if (::sigaction(signal, &action, &previous) == 0) {
            // Installed twice by the same component: keep what was there before the first time.
            if (!installed_[signal] || previous.sa_sigaction != handler)
                previous_[signal] = previous;
            installed_[signal] = true;
        }
    }
}

void SignalChain::forward(int signal, siginfo_t* info, void* context) const noexcept {
    if (signal <= 0 || signal >= kSignals || !installed_[signal])
        return;
    const struct sigaction& previous = previous_[signal];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction)
            previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler == SIG_IGN)
        return;
    if (previous.sa_handler != SIG_DFL) {
        previous.sa_handler(signal);
        return;
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}
