// The engine stand-in on loopback, end to end through the signalling broker: what a control message costs there
// and back, and how fast file blocks cross.

#include "bench/Quarn/QuarnBenchSession.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {
using namespace quarn_bench;

// One control message to the device and its answer back; p50 is the median of single round trips.
void BM_ControlChannelRoundTrip(benchmark::State& state) {
    Session session;
    const std::string message(64, 'c');
    std::vector<double> samples;
    for (auto _ : state) {
        const uint64_t expected = link().echoes + 1;
        const auto start = std::chrono::steady_clock::now();
        session.controller->sendControlData(session.handle, reinterpret_cast<const uint8_t*>(message.data()),
                                            uint32_t(message.size()));
        link().wait([&] { return link().echoes >= expected; });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) {
        state.counters["p50_us"] = samples[samples.size() / 2] * 1e6;
        state.counters["p99_us"] = samples[samples.size() * 99 / 100] * 1e6;
    }
}
BENCHMARK(BM_ControlChannelRoundTrip)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// 204800-byte blocks on the file channel until the device has all of them.
void BM_FileChannelThroughput(benchmark::State& state) {
    Session session;
    constexpr size_t kBlock = 204800;
    constexpr int kBlocks = 500;
    const std::vector<uint8_t> block(kBlock, 0x5a);
    for (auto _ : state) {
        const uint64_t expected = link().fileBytes + kBlock * kBlocks;
        for (int i = 0; i < kBlocks; ++i)
            session.controller->sendFileData(session.handle, block.data(), uint32_t(block.size()));
        link().wait([&] { return link().fileBytes >= expected; });
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlock * kBlocks);
}
BENCHMARK(BM_FileChannelThroughput)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
