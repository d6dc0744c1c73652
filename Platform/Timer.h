#pragma once

#include <functional>
#include <memory>

class DispatchQueue;

// A one-shot or repeating timer on the dispatch clock. It fires on its queue (the main queue unless named) until
// invalidated; destroying it invalidates it, so an owner's timer never outlives the owner.
class Timer final {
public:
    Timer(double interval, bool repeats, std::function<void()> block);
    Timer(double interval, bool repeats, std::function<void()> block, DispatchQueue& queue);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    [[nodiscard]] static std::unique_ptr<Timer> scheduled(double interval, bool repeats, std::function<void()> block);

    void invalidate();
    [[nodiscard]] bool isValid() const;
    [[nodiscard]] double interval() const { return interval_; }

private:
    struct State;
    void schedule();

    double interval_;
    bool repeats_;
    DispatchQueue* queue_;
    std::shared_ptr<State> state_;
};
