#include "Common/Common/StatisticsEvent/DataEvent.h"
#include "Common/Common/StatisticsEvent/StatisticsEventID.h"
#include "MorvithSDK/Morvith.h"
#include "Common/Tools/Gzip.h"
#include "Pindle/Core/Pindle.h"
#include "Pindle/Core/PindleEvent.h"
#include "Platform/Bundle.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/Preferences.h"
#include "Platform/TestMainLoop.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakePreferences.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

// Answers every upload at once, so the uploader's queue keeps pace and only the caller's side is measured.
class InstantTransport final : public Morvith::Transport {
public:
    void send(Morvith::Request, DispatchQueue& queue, Completion completion) override {
        queue.async([completion = std::move(completion)] { completion(Morvith::Response{200, "{}"}); });
    }
};

std::filesystem::path scratchFolder() {
    static const auto folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("velkor-analytics-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void setUpEventLibrary() {
    static const bool ready = [] {
        installMainQueueDriver(std::make_shared<TestMainLoop>());
        auto config = std::make_shared<Morvith::MorvithConfig>();
        config->setVantorURL("https://127.0.0.1:8443");
        config->setPath("/api/v1/event/report/batch");
        config->logLevel = Morvith::DebugLevel::warning;
        Morvith::Morvith::shared().setup(config,
                                         Morvith::Morvith::Environment{std::make_shared<InstantTransport>(),
                                                                       scratchFolder() / "StoredLogs.plist", false});
        return true;
    }();
    (void)ready;
}

// One DataEvent as a page or session would send it, timed call by call on the caller's thread. With the default
// capacity of 2, every second call also encodes a batch and hands it to the uploader's thread. The counters give
// the median and the 90th percentile of the single calls.
void BM_DataEventCall(benchmark::State& state) {
    setUpEventLibrary();
    std::vector<double> calls;
    calls.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DataEvent(StatisticsEventID::connect_signaling_success,
                  {{StatisticParamKey::type_string, "google"}, {StatisticParamKey::duration, 1532}});
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        if (calls.size() < calls.capacity())
            calls.push_back(elapsed);
    }
    std::sort(calls.begin(), calls.end());
    if (!calls.empty()) {
        state.counters["p50_ns"] = calls[calls.size() / 2] * 1e9;
        state.counters["p90_ns"] = calls[calls.size() * 9 / 10] * 1e9;
    }
}
BENCHMARK(BM_DataEventCall)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

std::vector<std::shared_ptr<Pindle::PindleEvent>> hundredEvents() {
    Paths::setRootForTesting(scratchFolder());
    Preferences::setStandard(std::make_shared<FakePreferences>());
    Keychain::setShared(std::make_shared<FakeKeychain>());
    Pindle::Pindle::turnOffExceptionHandler();
    std::vector<std::shared_ptr<Pindle::PindleEvent>> events;
    for (int i = 0; i < 100; ++i)
        events.push_back(Pindle::PindleEvent::create(
            "client_connect_attempt",
            Pindle::AnyValue::Map{{"device_id", "device-" + std::to_string(i % 7)}, {"content_num", i}}));
    return events;
}

// The upload body of 100 events: encoded as one JSON array and compressed in the gzip format.
void BM_GzipBatchOf100Events(benchmark::State& state) {
    auto events = hundredEvents();
    size_t plain = 0;
    size_t compressed = 0;
    for (auto _ : state) {
        auto body = Pindle::encodeEvents(events);
        auto zipped = gzipCompressed(*body);
        plain = body->size();
        compressed = zipped->size();
        benchmark::DoNotOptimize(zipped);
    }
    state.counters["json_bytes"] = double(plain);
    state.counters["gzip_bytes"] = double(compressed);
}
BENCHMARK(BM_GzipBatchOf100Events)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The compression alone.
void BM_GzipOnly(benchmark::State& state) {
    auto body = *Pindle::encodeEvents(hundredEvents());
    for (auto _ : state)
        benchmark::DoNotOptimize(gzipCompressed(body));
}
BENCHMARK(BM_GzipOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
