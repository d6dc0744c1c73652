#pragma once

#include <csignal>
#include <span>

// Handlers of fatal signals that keep the ones installed before them: after its own work a handler passes the
// signal on to what it replaced, down to the system's default action. One object per installing component, kept
// for the life of the process.
class SignalChain final {
public:
    using Handler = void (*)(int signal, siginfo_t* info, void* context);

    // Installs the handler for each signal, remembering the disposition it replaces.
    void install(std::span<const int> signals, Handler handler);

    // Async-signal-safe; called from the handler. An earlier handler runs now; an earlier default disposition is
    // put back and the signal raised again, so it takes effect when the handler returns (a fault re-executes and
    // ends the process); an ignored signal goes no further.
    void forward(int signal, siginfo_t* info, void* context) const noexcept;

private:
    static constexpr int kSignals = 65;
    struct sigaction previous_[kSignals] = {};
    bool installed_[kSignals] = {};
};
