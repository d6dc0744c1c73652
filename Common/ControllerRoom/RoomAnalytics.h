#pragma once

#include "Platform/Error.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One analytics event of the rooms and the home connections: its id, its parameters and the error it reports,
// with extra details that join the error's own (they travel only when the error has details).
struct RoomAnalyticsEvent {
    std::string eventId;
    std::vector<std::pair<std::string, std::string>> params;
    std::optional<Error> error;
    std::vector<std::pair<std::string, std::string>> errorExtra = {};
};

// Where the rooms send their analytics events. The program points it at its event entry at start; until then
// events go nowhere.
class RoomAnalytics final {
public:
    using Sink = std::function<void(const RoomAnalyticsEvent&)>;

    static void setSink(Sink sink);
    static void send(RoomAnalyticsEvent event);
};
