#pragma once

#include "Platform/Error.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One analytics event of the rooms and the home connections: its id, its parameters and the error it reports.
struct RoomAnalyticsEvent {
    std::string eventId;
    std::vector<std::pair<std::string, std::string>> params;
    std::optional<Error> error;
};

// Where the rooms send their analytics events. The application points it at the program's event entry; until then
// events go nowhere.
class RoomAnalytics final {
public:
    using Sink = std::function<void(const RoomAnalyticsEvent&)>;

    static void setSink(Sink sink);
    static void send(RoomAnalyticsEvent event);
};
