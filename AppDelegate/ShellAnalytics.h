#pragma once

#include "Platform/Error.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A parameter value of an analytics event.
using ShellEventValue = std::variant<std::string, std::int64_t, double, bool>;
// Parameters in the order they were given.
using ShellEventParams = std::vector<std::pair<std::string, ShellEventValue>>;
using ShellEventMap = std::map<std::string, ShellEventValue>;

// What the event library is started with at launch.
struct EventLibrarySetup {
    // The service's base address and the batch path under it.
    std::string vantorURL;
    std::string path;
    // The common request headers, computed anew for every upload.
    std::function<std::map<std::string, std::string>()> requestHeaders;
    // Uploads carry the request signature of the service API.
    bool signRequests = true;
};

// The analytics entries the shell reports through; the program connects them to the analytics libraries.
struct ShellAnalytics {
    // The event library's entry (the error, when given, is reported with its code and message).
    std::function<void(const std::string& eventId, const ShellEventParams& params, const std::optional<Error>& error)>
        dataEvent;
    // The page-and-click entry with its daily report limits.
    std::function<void(const std::string& eventId, const ShellEventParams& params)> report;
    // Reloads the daily report limits.
    std::function<void()> refreshReportLimits;
    // Pushes an event to the analytics library.
    std::function<void(const std::string& name, const ShellEventMap& params)> push;
    // The launch event of the analytics vocabulary: its name and parameters.
    std::function<std::pair<std::string, ShellEventMap>()> launchEvent;

    // Set-up at launch.
    std::function<void(const EventLibrarySetup&)> setupEventLibrary;
    std::function<void()> flushEventLibrary;
    std::function<void()> setupAnalyticsLibrary;
};
