#pragma once

#include <functional>
#include <memory>

class NotificationCenter;

// The machine going to sleep and waking up again.
class PowerEvents {
public:
    enum class Event { willSleep, didWake };
    using Handler = std::function<void(Event)>;

    // Posted without object on the workspace centre by forwardToWorkspaceCenter.
    static constexpr char willSleepNotification[] = "NSWorkspaceWillSleepNotification";
    static constexpr char didWakeNotification[] = "NSWorkspaceDidWakeNotification";

    virtual ~PowerEvents() = default;

    // Every event reaches the handler on the main queue.
    virtual void start(Handler handler) = 0;
    // No event is delivered after cancel returns.
    virtual void cancel() = 0;

    // Starts the events and posts each one on the centre as its notification.
    static void forwardToWorkspaceCenter(PowerEvents& events, NotificationCenter& center);

    // The back-end the program installed at launch; nothing before that (tests, the updater). Main thread.
    [[nodiscard]] static std::shared_ptr<PowerEvents> shared();
    static void setShared(std::shared_ptr<PowerEvents> events);
};
