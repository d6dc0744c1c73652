// Cost of building and signing one request, and throughput of sequential small requests to DevService over one
// kept-alive HTTPS connection on loopback (through the bare client, and through the whole request layer).

#include "Common/Storage/Network/APIProvider.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/APIUserSession.h"
#include "Common/Storage/Network/DataResponse.h"
#include "DevService/DevService.h"
#include "Platform/Locale.h"
#include "Platform/Preferences.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakePreferences.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

struct Setup {
    std::shared_ptr<TestMainLoop> loop = std::make_shared<TestMainLoop>();
    DevService service;

    Setup() {
        installMainQueueDriver(loop);
        Preferences::setStandard(std::make_shared<FakePreferences>());
        Locale::setCurrentForTesting(Locale{"en", "US"});
        if (!service.start())
            std::abort();
        setenv("VELKOR_SERVICE_URL", service.address().c_str(), 1);
        setenv("VELKOR_CA_FILE", service.caFile().c_str(), 1);
        APIUserSession::install({.token = [] { return std::optional<std::string>("demo-token"); },
                                 .userID = [] { return std::optional<std::string>("10001"); }});
    }
};

Setup& setup() {
    static Setup* made = new Setup;
    return *made;
}

void BM_BuildAndSignRequest(benchmark::State& state) {
    setup();
    APIProvider provider(nullptr, APIProvider::defaultPlugins());
    const API target = API::getDeviceList();
    for (auto _ : state) {
        HTTPRequest request = provider.prepare(target);
        benchmark::DoNotOptimize(request);
    }
}
BENCHMARK(BM_BuildAndSignRequest)->Repetitions(5)->ReportAggregatesOnly(true);

constexpr int kRequests = 1000;

void BM_SequentialGetsBareClient(benchmark::State& state) {
    auto& s = setup();
    HTTPClient::Options options;
    options.extraCAFile = s.service.caFile().string();
    HTTPClient client(options);
    HTTPRequest request;
    request.url = s.service.address() + "/api/v1/tool/keymapping/list";
    const size_t connectionsBefore = s.service.hook().connectionCount();
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            bool done = false;
            client.start(request, [&](const HTTPClient::Result&) { done = true; });
            s.loop->runUntil([&] { return done; });
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
    state.counters["connections"] = double(s.service.hook().connectionCount() - connectionsBefore);
}
BENCHMARK(BM_SequentialGetsBareClient)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Each request on a client and connection of its own: the full TLS handshake, certificate checks included.
constexpr int kNewConnectionRequests = 100;

void BM_SequentialGetsNewConnections(benchmark::State& state) {
    auto& s = setup();
    HTTPClient::Options options;
    options.extraCAFile = s.service.caFile().string();
    HTTPRequest request;
    request.url = s.service.address() + "/api/v1/tool/keymapping/list";
    const size_t connectionsBefore = s.service.hook().connectionCount();
    for (auto _ : state) {
        for (int i = 0; i < kNewConnectionRequests; ++i) {
            HTTPClient client(options);
            bool done = false;
            client.start(request, [&](const HTTPClient::Result&) { done = true; });
            s.loop->runUntil([&] { return done; });
        }
    }
    state.SetItemsProcessed(state.iterations() * kNewConnectionRequests);
    state.counters["connections"] = double(s.service.hook().connectionCount() - connectionsBefore);
}
BENCHMARK(BM_SequentialGetsNewConnections)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SequentialGetsRequestLayer(benchmark::State& state) {
    auto& s = setup();
    const size_t connectionsBefore = s.service.hook().connectionCount();
    int failures = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRequests; ++i) {
            auto promise = makeAPIRequest<DataResponse<std::map<std::string, uint32_t>>>(API::getUnreadMessage());
            s.loop->runUntil([&] { return !promise.isPending(); });
            failures += promise.isRejected();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
    state.counters["connections"] = double(s.service.hook().connectionCount() - connectionsBefore);
    state.counters["failures"] = failures;
}
BENCHMARK(BM_SequentialGetsRequestLayer)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
