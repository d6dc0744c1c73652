#pragma once

// What a benchmark against the service side starts with: DevService on loopback with the client pointed at it,
// the demo account signed in, in-memory preferences, the network reported up and the engine's verbose log
// quiet. Aborts when the service cannot start: no figure would mean anything.

#include "Bridge/StreamerManager.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Tools/NetworkMonitor.h"
#include "DevService/DevService.h"
#include "Platform/Preferences.h"
#include "Platform/fake/FakeNetworkPathMonitor.h"
#include "Platform/fake/FakePreferences.h"

#include <cstdlib>
#include <memory>

inline std::unique_ptr<DevService> startBenchServiceSide(const std::shared_ptr<FakeNetworkPathMonitor>& network) {
    Preferences::setStandard(std::make_shared<FakePreferences>());
    DevService::Options options;
    options.keepAliveSeconds = 1;
    auto service = std::make_unique<DevService>(options);
    if (!service->start())
        std::abort();
    setenv("VELKOR_SERVICE_URL", service->address().c_str(), 1);
    setenv("VELKOR_CA_FILE", service->caFile().c_str(), 1);
    APIUserSession::install({.token = [] { return std::optional<std::string>("demo-token"); },
                             .userID = [] { return std::optional<std::string>("10001"); },
                             .selectedLanguage = [] { return std::string("English"); },
                             .signOutEverywhere = [] {}});
    NetworkMonitor::useSharedPathMonitor(network);
    NetworkMonitor::shared().startMonitoring();
    network->report(
        FakeNetworkPathMonitor::path(NetworkPath::Status::satisfied, {NetworkInterfaceType::wiredEthernet}));
    NetworkMonitor::shared().queue().sync([] {});
    StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
    return service;
}
