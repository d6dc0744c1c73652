// The outside input the shell reads itself: the service's release reply and an updater notification's user
// information. Neither may crash, and a notification that passes must carry a valid event name.
#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/CheckUpdateResponse.h"
#include "AppDelegate/UpdaterArguments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto reply = json::decode<CheckUpdateResponse>(text); reply.ok()) {
        const auto arguments = UpdaterArguments::make(*reply, {"/opt/velkor/Velkor", "https://s", {}, {}}, "", "");
        if (arguments.size() != UpdaterArguments::kCount)
            std::abort();
    }
    const auto event = AppDelegate::parseUpdaterTrackerEvent(text);
    if (event.outcome == AppDelegate::UpdaterTrackerEvent::Outcome::event &&
        !AppDelegate::isValidTrackerEventName(event.eventName))
        std::abort();
    return 0;
}
