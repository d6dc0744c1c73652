#include "Platform/OperationQueue.h"

#include "Platform/DispatchQueue.h"

#include <algorithm>

struct OperationQueue::State {
    std::mutex mutex;
    std::deque<std::shared_ptr<Operation>> waiting;
    std::vector<std::shared_ptr<Operation>> executing;
    int maxConcurrent = 1;
    DispatchQueue* startQueue = nullptr;

    // Takes as many waiting operations as there are free slots; they are started outside the lock.
    std::vector<std::shared_ptr<Operation>> takeStartable() {
        std::vector<std::shared_ptr<Operation>> startable;
        std::lock_guard lock(mutex);
        while (!waiting.empty() && int(executing.size()) < maxConcurrent) {
            startable.push_back(waiting.front());
            executing.push_back(waiting.front());
            waiting.pop_front();
        }
        return startable;
    }

    static void startNext(const std::shared_ptr<State>& state) {
        for (auto& operation : state->takeStartable()) {
            std::weak_ptr<State> weak = state;
            std::weak_ptr<Operation> weakOperation = operation;
            operation->setFinishObserver([weak, weakOperation] {
                auto self = weak.lock();
                if (!self)
                    return;
                {
                    std::lock_guard lock(self->mutex);
                    auto done = weakOperation.lock();
                    std::erase_if(self->executing, [&](const auto& op) { return op == done || op->isFinished(); });
                }
                startNext(self);
            });
            state->startQueue->async([operation] { operation->start(); });
        }
    }
};

OperationQueue::OperationQueue(int maxConcurrentOperationCount)
    : OperationQueue(maxConcurrentOperationCount, DispatchQueue::main()) {}

OperationQueue::OperationQueue(int maxConcurrentOperationCount, DispatchQueue& startQueue)
    : maxConcurrent_(std::max(1, maxConcurrentOperationCount)), startQueue_(startQueue),
      state_(std::make_shared<State>()) {
    state_->maxConcurrent = maxConcurrent_;
    state_->startQueue = &startQueue_;
}

OperationQueue::~OperationQueue() = default;

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    if (!operation)
        return;
    {
        std::lock_guard lock(state_->mutex);
        state_->waiting.push_back(std::move(operation));
    }
    State::startNext(state_);
}

std::vector<std::shared_ptr<Operation>> OperationQueue::operations() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::shared_ptr<Operation>> all(state_->executing.begin(), state_->executing.end());
    all.insert(all.end(), state_->waiting.begin(), state_->waiting.end());
    return all;
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->executing.size() + state_->waiting.size();
}

std::size_t OperationQueue::executingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->executing.size();
}
