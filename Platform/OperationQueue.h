#pragma once

#include "Platform/Operation.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class DispatchQueue;

// Runs operations in the order they were added, at most maxConcurrentOperationCount at a time; an operation's slot
// is free again once it has finished. Operations are started on the given dispatch queue (the main queue unless
// named). Thread-safe: operations may be added and may finish on any thread.
class OperationQueue final {
public:
    explicit OperationQueue(int maxConcurrentOperationCount);
    OperationQueue(int maxConcurrentOperationCount, DispatchQueue& startQueue);
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // At least 1; fixed at creation.
    [[nodiscard]] int maxConcurrentOperationCount() const { return maxConcurrent_; }

    void addOperation(std::shared_ptr<Operation> operation);
    // Waiting and executing operations, oldest first.
    [[nodiscard]] std::vector<std::shared_ptr<Operation>> operations() const;
    [[nodiscard]] std::size_t operationCount() const;
    [[nodiscard]] std::size_t executingCount() const;

private:
    struct State;

    const int maxConcurrent_;
    DispatchQueue& startQueue_;
    std::shared_ptr<State> state_;
};
