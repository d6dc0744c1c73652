#include "Common/Storage/Network/Response/ConnectionTimer.h"

#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Timer.h"

#include <cmath>

std::shared_ptr<ConnectionTimer> ConnectionTimer::make() {
    return std::shared_ptr<ConnectionTimer>(new ConnectionTimer);
}

ConnectionTimer::~ConnectionTimer() = default;

void ConnectionTimer::start(double initialTime) {
    if (started_)
        return;
    started_ = true;
    initialTime_ = std::isnan(initialTime) || initialTime < 0 ? 0 : initialTime;
    startTimestamp_ = Clock::current().wallTime();
    std::weak_ptr<ConnectionTimer> weak = weak_from_this();
    DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->timer_ = std::make_unique<Timer>(1.0, true, [weak] {
            auto self = weak.lock();
            if (self && self->callback)
                self->callback(self->currentTime());
        });
    });
}

double ConnectionTimer::currentTime() const {
    return Clock::current().wallTime() - startTimestamp_ + initialTime_;
}
