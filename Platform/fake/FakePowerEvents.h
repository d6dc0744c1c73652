#pragma once

#include "Platform/DispatchQueue.h"
#include "Platform/PowerEvents.h"

#include <atomic>
#include <memory>

// Sleep and wake when the test says so, delivered on the main queue like the system's.
class FakePowerEvents final : public PowerEvents {
public:
    ~FakePowerEvents() override { cancel(); }

    void start(Handler handler) override {
        handler_ = std::move(handler);
        active_ = std::make_shared<std::atomic<bool>>(true);
    }
    void cancel() override {
        if (active_)
            active_->store(false);
    }

    void sleep() { deliver(Event::willSleep); }
    void wake() { deliver(Event::didWake); }

private:
    void deliver(Event event) {
        if (!active_)
            return;
        DispatchQueue::main().async([handler = handler_, active = active_, event] {
            if (active->load() && handler)
                handler(event);
        });
    }

    Handler handler_;
    std::shared_ptr<std::atomic<bool>> active_;
};
