#pragma once

// An object that holds a connection which must be closed before the process dies.
class SystemCrashDelegate {
public:
    virtual ~SystemCrashDelegate() = default;

    // Closes the connection, synchronously: the process ends as soon as every delegate has returned. Runs on the
    // monitor's clean-up thread, on the thread of an uncaught exception, or on the thread that quits.
    virtual void whenCrashDidCatched() = 0;
};
