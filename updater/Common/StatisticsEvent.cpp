#include "updater/Common/StatisticsEvent.h"

#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "updater/AppDelegate.h"

#include <mutex>

namespace VelkorUpdater {

namespace {

std::mutex gSinkMutex;
EventSink gSink;

} // namespace

void setEventSinkForTesting(EventSink sink) {
    std::lock_guard lock(gSinkMutex);
    gSink = std::move(sink);
}

void DataEvent(std::string_view eventId, const std::vector<StatisticsParam>& params,
               const std::optional<Morvith::EventError>& error) {
    const auto delegate = AppDelegate::shared();
    if (!delegate || !delegate->initMorvith)
        return;
    EventSink sink;
    {
        std::lock_guard lock(gSinkMutex);
        sink = gSink;
    }
    if (sink)
        sink(eventId, params, error);
    else
        ::DataEvent(eventId, params, error);
}

std::optional<Morvith::EventError> StatisticsEvent::errorInfo(const std::optional<Error>& error) {
    // The program's builder has the same rules; the engine's error domain never reaches the updater.
    return ::StatisticsEvent::errorInfo(error);
}

} // namespace VelkorUpdater
