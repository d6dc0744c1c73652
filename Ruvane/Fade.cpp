#include "Ruvane/Fade.h"

namespace Ruvane {

Fade::Fade(Apply apply, double value) : apply_(std::move(apply)), value_(value), target_(value) {}

Fade::~Fade() {
    if (animation_)
        animation_->cancel();
}

void Fade::animateTo(double target, double duration, Timing timing, std::function<void()> completion) {
    if (animation_)
        animation_->cancel();
    animation_.reset();
    target_ = target;
    if (duration <= 0) {
        setValue(target);
        if (completion)
            completion();
        return;
    }
    const double from = value_;
    animation_ = Animation::run(duration, timing, {[this, from, target](double t) {
                                    value_ = lerp(from, target, t);
                                    if (apply_)
                                        apply_(value_);
                                }},
                                std::move(completion));
}

void Fade::setValue(double value) {
    if (animation_)
        animation_->cancel();
    animation_.reset();
    value_ = target_ = value;
    if (apply_)
        apply_(value_);
}

} // namespace Ruvane
