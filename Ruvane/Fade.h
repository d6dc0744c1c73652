#pragma once

#include "Ruvane/Animation.h"

#include <functional>
#include <memory>

namespace Ruvane {

// A value that moves to a new target over a duration on the dispatch clock, as an implicit animation of an alpha or a
// colour mix does: it starts from where it stands (a new target mid-way turns it round), reaches the target exactly
// when the duration has passed, and a duration of 0 sets it at once. `apply` sees every value; the owner keeps the
// fade, and a fade destroyed with its owner stops.
class Fade final {
public:
    using Apply = std::function<void(double value)>;

    explicit Fade(Apply apply, double value = 0);
    ~Fade();
    Fade(const Fade&) = delete;
    Fade& operator=(const Fade&) = delete;

    void animateTo(double target, double duration, Timing timing = Timing::easeInEaseOut,
                   std::function<void()> completion = {});
    // At once, ending a running change.
    void setValue(double value);

    [[nodiscard]] double value() const { return value_; }
    [[nodiscard]] double target() const { return target_; }
    [[nodiscard]] bool isRunning() const { return animation_ && animation_->isRunning(); }

private:
    Apply apply_;
    double value_;
    double target_;
    std::shared_ptr<Animation> animation_;
};

} // namespace Ruvane
