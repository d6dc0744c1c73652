#include "Platform/PowerEvents.h"

#include "Platform/NotificationCenter.h"

void PowerEvents::forwardToWorkspaceCenter(PowerEvents& events, NotificationCenter& center) {
    events.start([&center](Event event) {
        center.post(event == Event::willSleep ? willSleepNotification : didWakeNotification);
    });
}
