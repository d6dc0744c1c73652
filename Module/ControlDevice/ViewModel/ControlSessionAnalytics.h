#pragma once

#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsParam.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TrackProtocol;

// The three analytics channels a control session reports through, in one place so that tests can watch what a
// session reports while it still goes out for real.
class ControlSessionAnalytics final {
public:
    enum class Channel { statistics, dataEvent, pindle };
    struct Report {
        Channel channel;
        std::string eventId;
        std::vector<StatisticsParam> params;
        std::optional<StatisticsErrorInfo> error;
    };
    using Observer = std::function<void(const Report&)>;

    ControlSessionAnalytics() = delete;

    static void statistics(std::string_view eventId, const std::vector<StatisticsParam>& params);
    static void dataEvent(std::string_view eventId, const std::vector<StatisticsParam>& params,
                          const std::optional<StatisticsErrorInfo>& error = std::nullopt);
    // On the main thread.
    static void track(const TrackProtocol& event);
    // Uploads what the event library holds now.
    static void flush();

    // Told every report, on the reporting thread; an empty function removes it.
    static void setObserver(Observer observer);
};
