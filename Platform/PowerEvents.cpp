#include "Platform/PowerEvents.h"

#include "Platform/NotificationCenter.h"

namespace {

// Never destroyed: a back-end on the system bus must not be torn down after the toolkit at exit.
std::shared_ptr<PowerEvents>& installed() {
    static auto* events = new std::shared_ptr<PowerEvents>();
    return *events;
}

} // namespace

void PowerEvents::forwardToWorkspaceCenter(PowerEvents& events, NotificationCenter& center) {
    events.start([&center](Event event) {
        center.post(event == Event::willSleep ? willSleepNotification : didWakeNotification);
    });
}

std::shared_ptr<PowerEvents> PowerEvents::shared() {
    return installed();
}

void PowerEvents::setShared(std::shared_ptr<PowerEvents> events) {
    installed() = std::move(events);
}
