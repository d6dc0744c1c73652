#pragma once

#include "Platform/Promise.h"

#include <functional>
#include <memory>

// Runs the operation and, after a failure, waits the delay on the main queue and runs it again, until it succeeds,
// maxAttempts attempts (the first included) have run, or the retry test refuses (given the attempts made so far
// and the error). The result is the first success or the last error.
template <class T>
Promise<T> retryPromise(int maxAttempts, double delay,
                        std::function<bool(int attempts, const Error& error)> shouldRetry,
                        std::function<Promise<T>()> operation) {
    auto attempts = std::make_shared<int>(0);
    std::function<bool(const Error&)> condition;
    if (shouldRetry)
        condition = [attempts, shouldRetry](const Error& error) { return shouldRetry(*attempts, error); };
    return retry(maxAttempts, delay, std::move(condition), [attempts, operation] {
        ++*attempts;
        return operation();
    });
}
