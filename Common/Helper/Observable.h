#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/DispatchQueue.h"

// A value whose changes reach its observers on the main queue. Each write schedules one delivery; a delivery
// calls the observers present when it runs, with the value current when it runs, then the complete handler.
// Deliveries still queued when the Observable is destroyed call nobody.
template <class T>
class Observable final {
public:
    using Observer = std::function<void(const T&)>;

    explicit Observable(T value) : state_(std::make_shared<State>(std::move(value))) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    [[nodiscard]] T value() const {
        std::lock_guard lock(state_->mutex);
        return state_->value;
    }
    void setValue(T value) {
        {
            std::lock_guard lock(state_->mutex);
            state_->value = std::move(value);
        }
        std::weak_ptr<State> weak = state_;
        DispatchQueue::main().async([weak] {
            if (auto state = weak.lock())
                state->deliver();
        });
    }
    Observable& operator=(T value) {
        setValue(std::move(value));
        return *this;
    }

    // Not called at once: a caller that needs the current value applies it itself.
    void addObserver(Observer observer) {
        std::lock_guard lock(state_->mutex);
        state_->observers.push_back(std::move(observer));
    }
    // Drops every observer registered so far; a delivery already queued calls only those added after this.
    void removeAllObservers() {
        std::lock_guard lock(state_->mutex);
        state_->observers.clear();
    }
    // An empty function clears it.
    void setCompleteHandler(std::function<void()> handler) {
        std::lock_guard lock(state_->mutex);
        state_->completeHandler = std::move(handler);
    }

private:
    struct State {
        explicit State(T v) : value(std::move(v)) {}

        void deliver() {
            std::unique_lock lock(mutex);
            auto current = value;
            auto list = observers;
            auto complete = completeHandler;
            lock.unlock();
            for (const auto& observer : list)
                observer(current);
            if (complete)
                complete();
        }

        std::mutex mutex;
        T value;
        std::vector<Observer> observers;
        std::function<void()> completeHandler;
    };

    std::shared_ptr<State> state_;
};
