#include "Platform/Timer.h"

#include <atomic>

#include "Platform/DispatchQueue.h"

struct Timer::State {
    std::atomic<bool> valid{true};
    std::function<void()> block;
};

Timer::Timer(double interval, bool repeats, std::function<void()> block)
    : Timer(interval, repeats, std::move(block), DispatchQueue::main()) {}

Timer::Timer(double interval, bool repeats, std::function<void()> block, DispatchQueue& queue)
    : interval_(interval), repeats_(repeats), queue_(&queue), state_(std::make_shared<State>()) {
    state_->block = std::move(block);
    schedule();
}

Timer::~Timer() { invalidate(); }

std::unique_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void()> block) {
    return std::make_unique<Timer>(interval, repeats, std::move(block));
}

void Timer::invalidate() { state_->valid = false; }

bool Timer::isValid() const { return state_->valid; }

void Timer::schedule() {
    std::weak_ptr<State> weak = state_;
    auto* queue = queue_;
    const double interval = interval_;
    const bool repeats = repeats_;
    // The tick re-arms itself through a shared function so a repeating timer needs no owner callback.
    auto tick = std::make_shared<std::function<void()>>();
    *tick = [weak, queue, interval, repeats, tickWeak = std::weak_ptr<std::function<void()>>(tick)] {
        auto state = weak.lock();
        if (!state || !state->valid)
            return;
        if (!repeats)
            state->valid = false;
        else if (auto next = tickWeak.lock())
            queue->asyncAfter(interval, [next] { (*next)(); });
        state->block();
    };
    queue->asyncAfter(interval, [tick] { (*tick)(); });
}
