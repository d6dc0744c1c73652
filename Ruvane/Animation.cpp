#include "Ruvane/Animation.h"

#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Timer.h"

#include <algorithm>
#include <cmath>

namespace Ruvane {

namespace {

// y of a cubic Bézier easing curve (from (0,0) to (1,1)) at the point whose x is t.
double bezier(double x1, double y1, double x2, double y2, double t) {
    auto coord = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 40; ++i) {
        const double x = coord(x1, x2, s);
        if (std::abs(x - t) < 1e-7)
            break;
        (x < t ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return coord(y1, y2, s);
}

} // namespace

double applyTiming(Timing timing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0 || t == 1)
        return t;
    switch (timing) {
    case Timing::linear:
        return t;
    case Timing::easeIn:
        return bezier(0.42, 0, 1, 1, t);
    case Timing::easeOut:
        return bezier(0, 0, 0.58, 1, t);
    case Timing::easeInEaseOut:
        return bezier(0.42, 0, 0.58, 1, t);
    case Timing::standard:
        return bezier(0.25, 0.1, 0.25, 1, t);
    }
    return t;
}

Animation::Animation(double duration, Timing timing, std::vector<Step> steps, std::function<void()> completion)
    : duration_(std::max(0.0, duration)), timing_(timing), steps_(std::move(steps)),
      completion_(std::move(completion)) {}

Animation::~Animation() = default;

std::shared_ptr<Animation> Animation::run(double duration, Timing timing, std::vector<Step> steps,
                                          std::function<void()> completion) {
    std::shared_ptr<Animation> animation(new Animation(duration, timing, std::move(steps), std::move(completion)));
    animation->start_ = Clock::current().now();
    animation->apply(0);
    std::weak_ptr<Animation> weak = animation;
    animation->frames_ = std::make_unique<Timer>(kFrameInterval, true, [weak] {
        auto self = weak.lock();
        if (!self || !self->running_)
            return;
        const double elapsed = Clock::current().now() - self->start_;
        if (self->repeats_ && self->duration_ > 0)
            self->apply(std::fmod(elapsed, self->duration_) / self->duration_);
        else if (self->duration_ > 0 && elapsed < self->duration_)
            self->apply(elapsed / self->duration_);
    });
    // The end is its own deadline so it lands exactly on start + duration; the pending call keeps the group alive.
    DispatchQueue::main().asyncAfter(animation->duration_, [animation] { animation->finish(); });
    return animation;
}

std::shared_ptr<Animation> Animation::repeating(double period, Timing timing, std::vector<Step> steps) {
    std::shared_ptr<Animation> animation(new Animation(period, timing, std::move(steps), {}));
    animation->repeats_ = true;
    animation->start_ = Clock::current().now();
    animation->apply(0);
    std::weak_ptr<Animation> weak = animation;
    // Held by its owner only: a repeating animation ends when it is cancelled or released.
    animation->frames_ = std::make_unique<Timer>(kFrameInterval, true, [weak] {
        auto self = weak.lock();
        if (!self || !self->running_)
            return;
        const double elapsed = Clock::current().now() - self->start_;
        self->apply(std::fmod(elapsed, self->duration_) / self->duration_);
    });
    return animation;
}

void Animation::apply(double t) {
    const double eased = applyTiming(timing_, t);
    for (auto& step : steps_)
        step(eased);
}

void Animation::finish() {
    if (!running_)
        return;
    apply(1);
    running_ = false;
    frames_.reset();
    steps_.clear();
    if (auto completion = std::move(completion_))
        completion();
}

void Animation::cancel() {
    running_ = false;
    frames_.reset();
    steps_.clear();
    completion_ = nullptr;
}

std::shared_ptr<Animation> AnimationGroup::run(std::function<void()> completion) {
    return Animation::run(duration_, timing_, std::move(steps_), std::move(completion));
}

} // namespace Ruvane
