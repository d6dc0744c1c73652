#pragma once

#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsParam.h"
#include "Platform/Error.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The page-and-click entry: it applies the daily report limits, whose counters are its only lasting effect, and
// sends nothing on. Also turns errors into what DataEvent carries.
class StatisticsEvent final {
public:
    StatisticsEvent() = delete;

    static void report(std::string_view eventId, const std::vector<StatisticsParam>& params = {});
    // Told of every report, before the limits apply; tests watch the pages' events through it. None by default.
    using ReportObserver = std::function<void(std::string_view eventId, const std::vector<StatisticsParam>& params)>;
    static void setReportObserver(ReportObserver observer);
    // The limit test of a report; counts what it lets through (a page view under its title and as
    // "$AppViewScreen").
    [[nodiscard]] static bool canSendEvent(std::string_view eventId, const std::vector<StatisticsParam>& params);

    // The code, message and details of an error: a service error's code and message with its detail list, an
    // engine error's result code and description, or any other error's code, description and debug text. The
    // extra entries join existing details only (a clash keeps both values, two blanks apart).
    [[nodiscard]] static std::optional<StatisticsErrorInfo>
    errorInfo(const std::optional<Error>& error,
              const std::optional<std::map<std::string, std::string>>& extra = std::nullopt);
};
