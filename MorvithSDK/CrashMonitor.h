#pragma once

#include <memory>

namespace Morvith {

class CrashDelegate;

// Stores the library's data when the process dies: an uncaught exception or one of SIGABRT, SIGILL, SIGSEGV,
// SIGFPE, SIGBUS, SIGTRAP and SIGUSR1 has every registered crash delegate write what it prepared, and then the
// handlers that were in force before this library's take over (down to the default action). SIGPIPE is left
// alone: the program ignores it. The hooks are installed by the first start() in the process.
class CrashMonitor final {
public:
    // Delegates beyond this number are kept but not stored at a fault.
    static constexpr int kMaxDelegates = 8;

    void start(std::shared_ptr<CrashDelegate> delegate);

    [[nodiscard]] static bool isMonitoring();
};

} // namespace Morvith
