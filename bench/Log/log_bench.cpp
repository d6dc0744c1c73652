#include "Common/Log/Log.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

class ScratchLogs {
public:
    ScratchLogs() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkor-log-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        LogSetup setup;
        setup.logsDirectory = path_;
        Log::setup(setup);
    }
    ~ScratchLogs() {
        Log::shutdown();
        std::filesystem::remove_all(path_);
    }
    [[nodiscard]] size_t fileCount() const {
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator(path_), std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path path_;
};

// What one Log::info costs the calling thread, each call timed on its own; p50 and p99 are per call.
void BM_LogInfoCallCost(benchmark::State& state) {
    ScratchLogs logs;
    std::vector<double> samples;
    samples.reserve(1 << 20);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Log::info("connection room 42 switched to the text channel");
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        if (samples.size() < samples.capacity())
            samples.push_back(seconds);
    }
    Log::flush();
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_ns"] = samples[samples.size() / 2] * 1e9;
        state.counters["p99_ns"] = samples[samples.size() * 99 / 100] * 1e9;
    }
}
BENCHMARK(BM_LogInfoCallCost)->UseManualTime()->Iterations(200000)->Repetitions(5)->ReportAggregatesOnly(true);

// A dropped level costs the mask test only.
void BM_LogDebugDropped(benchmark::State& state) {
    ScratchLogs logs;
    for (auto _ : state)
        Log::debug("dropped at the configured level");
}
BENCHMARK(BM_LogDebugDropped);

// Lines written to disk per second, end to end, with files rolling at 5 MiB and old ones pruned.
void BM_LogLinesToFileWithRolling(benchmark::State& state) {
    ScratchLogs logs;
    const std::string payload(100, 'x');
    const int lines = 200000;
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i)
            Log::info(payload);
        Log::flush();
    }
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["files"] = static_cast<double>(logs.fileCount());
}
BENCHMARK(BM_LogLinesToFileWithRolling)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
