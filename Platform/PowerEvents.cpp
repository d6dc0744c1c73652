/*
 * Turns sleep and wake events into notifications and keeps the shared back-end in SharedInstance.
 */
#include "Platform/PowerEvents.h"

#include "Platform/NotificationCenter.h"
#include "Platform/SharedInstance.h"

void PowerEvents::forwardToWorkspaceCenter(PowerEvents& events, NotificationCenter& center) {
    // The handler keeps a reference, so the centre must outlive event delivery.
    events.start([&center](Event event) {
        center.post(event == Event::willSleep ? willSleepNotification : didWakeNotification);
    });
}

std::shared_ptr<PowerEvents> PowerEvents::shared() {
    return SharedInstance<PowerEvents>::get();
}

void PowerEvents::setShared(std::shared_ptr<PowerEvents> events) {
    SharedInstance<PowerEvents>::set(std::move(events));
}
