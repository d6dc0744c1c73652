#include "Module/ControlDevice/ViewModel/ControlSessionAnalytics.h"

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Common/Tracker/TrackProtocol.h"
#include "MorvithSDK/Morvith.h"

#include <mutex>

namespace {

std::mutex observerMutex;
ControlSessionAnalytics::Observer observer;

void tell(ControlSessionAnalytics::Report report) {
    ControlSessionAnalytics::Observer current;
    {
        std::lock_guard lock(observerMutex);
        current = observer;
    }
    if (current)
        current(report);
}

std::vector<StatisticsParam> paramsOf(const TrackProtocol& event) {
    std::vector<StatisticsParam> params;
    for (const auto& [key, value] : event.eventParams()) {
        if (const auto* text = value.text())
            params.push_back({StatisticParamKey(key), *text});
        else if (const auto* integer = value.integer())
            params.push_back({StatisticParamKey(key), *integer});
        else if (const auto* real = value.real())
            params.push_back({StatisticParamKey(key), *real});
        else if (const auto* flag = value.boolean())
            params.push_back({StatisticParamKey(key), *flag});
    }
    return params;
}

} // namespace

void ControlSessionAnalytics::statistics(std::string_view eventId, const std::vector<StatisticsParam>& params) {
    StatisticsEvent::report(eventId, params);
    tell({Channel::statistics, std::string(eventId), params, std::nullopt});
}

void ControlSessionAnalytics::dataEvent(std::string_view eventId, const std::vector<StatisticsParam>& params,
                                        const std::optional<StatisticsErrorInfo>& error) {
    DataEvent(eventId, params, error);
    tell({Channel::dataEvent, std::string(eventId), params, error});
}

void ControlSessionAnalytics::track(const TrackProtocol& event) {
    event.track();
    tell({Channel::pindle, event.eventName(), paramsOf(event), std::nullopt});
}

void ControlSessionAnalytics::flush() {
    Morvith::flush();
}

void ControlSessionAnalytics::setObserver(Observer newObserver) {
    std::lock_guard lock(observerMutex);
    observer = std::move(newObserver);
}
