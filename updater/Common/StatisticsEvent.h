#pragma once

#include "Common/Common/StatisticsEvent/StatisticsParam.h"
#include "MorvithSDK/EventError.h"
#include "Platform/Error.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace VelkorUpdater {

using ::StatisticsParam;

// The updater's one live entry for usage events: dropped unless the event library was set up from a "host"
// argument; otherwise pushed with its parameters and the error, code 0 and "ok" without one.
void DataEvent(std::string_view eventId, const std::vector<StatisticsParam>& params = {},
               const std::optional<Morvith::EventError>& error = std::nullopt);

// Tests take the events that would reach the event library; an empty function puts the library back.
using EventSink = std::function<void(std::string_view eventId, const std::vector<StatisticsParam>& params,
                                     const std::optional<Morvith::EventError>& error)>;
void setEventSinkForTesting(EventSink sink);

class StatisticsEvent final {
public:
    StatisticsEvent() = delete;

    // A service error's code and message with its detail list, or any other error's code, description and
    // debug text under "errorDetail".
    [[nodiscard]] static std::optional<Morvith::EventError> errorInfo(const std::optional<Error>& error);
};

} // namespace VelkorUpdater
