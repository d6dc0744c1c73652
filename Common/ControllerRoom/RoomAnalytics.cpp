#include "Common/ControllerRoom/RoomAnalytics.h"

#include <mutex>

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

RoomAnalytics::Sink& currentSink() {
    static RoomAnalytics::Sink sink;
    return sink;
}

} // namespace

void RoomAnalytics::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

void RoomAnalytics::send(RoomAnalyticsEvent event) {
    Sink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink)
        sink(event);
}
