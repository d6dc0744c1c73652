#include "Platform/Operation.h"

void Operation::start() {
    State expected = State::ready;
    if (!state_.compare_exchange_strong(expected, State::executing))
        return;
    if (isCancelled()) {
        finish();
        return;
    }
    main();
}

void Operation::cancel() {
    if (cancelled_.exchange(true) || isFinished())
        return;
    if (isExecuting())
        didCancel();
}

void Operation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard lock(mutex_);
    completionBlock_ = std::move(block);
}

void Operation::setFinishObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    finishObserver_ = std::move(observer);
}

bool Operation::finish() {
    State current = state_.load();
    do {
        if (current == State::finished)
            return false;
    } while (!state_.compare_exchange_weak(current, State::finished));
    std::function<void()> completion;
    std::function<void()> observer;
    {
        std::lock_guard lock(mutex_);
        completion = std::move(completionBlock_);
        observer = std::move(finishObserver_);
        completionBlock_ = nullptr;
        finishObserver_ = nullptr;
    }
    // The finisher may be the last owner of this operation's owner: keep it alive until both have run.
    auto keep = shared_from_this();
    if (completion)
        completion();
    if (observer)
        observer();
    return true;
}
