#pragma once

#include "Common/Storage/OnlineParameter.h"
#include "Platform/Promise.h"
#include "Platform/Timer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The switches the service sets for this client (today: the file-transfer feature), asked for at launch and every
// 600 s, kept in memory, written to the cache file and announced with "updateOnlineParameterSuccessNotification".
// Main thread only.
class OnlineParameterManager final {
public:
    // The raw value of ConfigType.macFiletransfer, also the member of its object in the reply.
    static constexpr const char* kMacFiletransfer = "mac_filetransfer_prd";
    static constexpr const char* kCacheIdentifier = "OnlineParameter";

    // Asks the service's configuration endpoint for the given configuration types (raw values).
    using ConfiguresFetch = std::function<Promise<ConfiguresResponse>(const std::vector<std::string>& types)>;

    OnlineParameterManager() = default;
    OnlineParameterManager(const OnlineParameterManager&) = delete;
    OnlineParameterManager& operator=(const OnlineParameterManager&) = delete;

    [[nodiscard]] static OnlineParameterManager& shared();

    // The request layer's call; without one every fetch fails.
    void setConfiguresFetch(ConfiguresFetch fetch);

    void fetchingAppLaunchOnlineParameter();
    void fetchingConfigPeriodically(const std::vector<std::string>& types);
    // The launch sequence's timer: replaces any earlier one; each tick fetches [macFiletransfer] periodically.
    void scheduleConfigTimer();

    double fetchInterval = 600;
    std::unique_ptr<Timer> configTimer;
    // The switch is off until the first successful reply; the cache file does not seed it.
    OnlineParameter onlineParameter;

private:
    void fetch(const std::vector<std::string>& types, const std::string& errorText);
    void apply(const ConfiguresResponse& reply);

    ConfiguresFetch fetch_;
};
