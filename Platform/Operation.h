#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class OperationQueue;

// A piece of asynchronous work run by an OperationQueue: started once, it stays executing until the subclass
// calls finish(), which may happen on any thread and any time later. A cancelled operation that has not started
// yet finishes without running; one that runs is told through didCancel() and decides itself when to end.
class Operation : public std::enable_shared_from_this<Operation> {
public:
    enum class State { ready, executing, finished };

    Operation() = default;
    virtual ~Operation() = default;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // Called by the queue. Runs main() unless the operation was cancelled before it started.
    void start();
    void cancel();

    [[nodiscard]] State state() const { return state_.load(); }
    [[nodiscard]] bool isExecuting() const { return state() == State::executing; }
    [[nodiscard]] bool isFinished() const { return state() == State::finished; }
    [[nodiscard]] bool isCancelled() const { return cancelled_.load(); }

    // Runs once, on the thread that finishes the operation, after it counts as finished.
    void setCompletionBlock(std::function<void()> block);

protected:
    virtual void main() = 0;
    virtual void didCancel() {}
    // Ends the operation; later calls do nothing. True for the call that ended it.
    bool finish();

private:
    friend class OperationQueue;
    // The queue's hook: told once, after the completion block.
    void setFinishObserver(std::function<void()> observer);

    std::atomic<State> state_{State::ready};
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::function<void()> completionBlock_;
    std::function<void()> finishObserver_;
};
