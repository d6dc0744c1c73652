#include "Module/ControlDevice/View/TriggerUpgrade/TopToastCountDown.h"

#include "Platform/Timer.h"

TopToastCountDown::TopToastCountDown() = default;
TopToastCountDown::~TopToastCountDown() = default;

bool TopToastCountDown::isRunning() const {
    return timer_ && timer_->isValid();
}

bool TopToastCountDown::start() {
    if (isRunning())
        return false;
    ticks_ = 0;
    // The timer dies with this object, so its block may use `this`.
    timer_ = Timer::scheduled(1.0, true, [this] { tick(); });
    tick();
    return true;
}

void TopToastCountDown::stop() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void TopToastCountDown::tick() {
    if (ticks_ < kTicks) {
        if (setSeconds)
            setSeconds(kTicks - 1 - ticks_);
        ++ticks_;
        return;
    }
    stop();
    if (remove)
        remove();
}
