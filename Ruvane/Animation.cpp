#include "Ruvane/Animation.h"

#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Timer.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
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

// Brings a paused animation's frames back when its view paints or shows again. It lives on the view (and goes with
// it); the animation deletes it when it ends first.
class FrameResume final : public QObject {
public:
    FrameResume(QWidget* view, std::function<void()> resume) : QObject(view), resume_(std::move(resume)) {
        view->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::Show)
            resume_();
        return false;
    }

private:
    std::function<void()> resume_;
};

} // namespace

bool canBeSeen(const QWidget& view) {
    if (!view.isVisible())
        return false;
    const QWidget* window = view.window();
    if (window->isMinimized())
        return false;
    if (const QWindow* handle = window->windowHandle(); !handle || !handle->isExposed())
        return false;
    return !view.visibleRegion().isEmpty();
}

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

Animation::~Animation() {
    delete resume_.data();
}

std::shared_ptr<Animation> Animation::run(double duration, Timing timing, std::vector<Step> steps,
                                          std::function<void()> completion) {
    std::shared_ptr<Animation> animation(new Animation(duration, timing, std::move(steps), std::move(completion)));
    animation->start_ = Clock::current().now();
    animation->apply(0);
    animation->startFrames();
    // The end is its own deadline so it lands exactly on start + duration; the pending call keeps the group alive.
    DispatchQueue::main().asyncAfter(animation->duration_, [animation] { animation->finish(); });
    return animation;
}

std::shared_ptr<Animation> Animation::repeating(double period, Timing timing, std::vector<Step> steps) {
    std::shared_ptr<Animation> animation(new Animation(period, timing, std::move(steps), {}));
    animation->repeats_ = true;
    animation->start_ = Clock::current().now();
    animation->apply(0);
    // Held by its owner only: a repeating animation ends when it is cancelled or released.
    animation->startFrames();
    return animation;
}

void Animation::startFrames() {
    std::weak_ptr<Animation> weak = weak_from_this();
    frames_ = std::make_unique<Timer>(kFrameInterval, true, [weak] {
        if (auto self = weak.lock())
            self->frame();
    });
}

void Animation::frame() {
    if (!running_)
        return;
    if (drawsInView_ && !(view_ && canBeSeen(*view_))) {
        // Nothing to draw into: no frames until the view paints again.
        frames_.reset();
        if (!view_ && repeats_)
            cancel();
        return;
    }
    const double elapsed = Clock::current().now() - start_;
    if (repeats_ && duration_ > 0)
        apply(std::fmod(elapsed, duration_) / duration_);
    else if (duration_ > 0 && elapsed < duration_)
        apply(elapsed / duration_);
}

void Animation::drawsIn(QWidget* view) {
    drawsInView_ = true;
    view_ = view;
    delete resume_.data();
    if (!view)
        return;
    std::weak_ptr<Animation> weak = weak_from_this();
    resume_ = new FrameResume(view, [weak] {
        if (auto self = weak.lock())
            self->resumeFrames();
    });
}

void Animation::resumeFrames() {
    if (running_ && !frames_)
        startFrames();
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
    delete resume_.data();
    steps_.clear();
    if (auto completion = std::move(completion_))
        completion();
}

void Animation::cancel() {
    running_ = false;
    frames_.reset();
    delete resume_.data();
    steps_.clear();
    completion_ = nullptr;
}

std::shared_ptr<Animation> AnimationGroup::run(std::function<void()> completion) {
    return Animation::run(duration_, timing_, std::move(steps_), std::move(completion));
}

} // namespace Ruvane
